#pragma once
// The graphics qualities: what "seting" stores, the engine quality level that goes with it, and
// which quality-dependent content and effects it keeps. The scale runs from best (1) to worst (4).
namespace nr {

struct QualityRow {
    int seting;        // stored choice
    int engineLevel;   // engine quality level 0..5
    bool highShown;    // the "High" content
    bool ultraShown;   // the "Ultra" content
    bool bloom;        // the bloom image effect of the player's camera
    int button;        // which of the four button looks is selected: 0 Low, 1 Medium, 2 High, 3 Ultra
};

inline constexpr QualityRow kQualities[] = {
    {1, 5, true, true, true, 3},     // Ultra
    {2, 4, true, false, true, 2},    // High
    {3, 3, false, false, false, 1},  // Medium
    {4, 0, false, false, false, 0},  // Low
};

// The row of a stored choice; null for any value the table does not name.
inline const QualityRow* qualityRow(int seting) {
    for (const QualityRow& r : kQualities)
        if (r.seting == seting) return &r;
    return nullptr;
}

}  // namespace nr
