#include <cstdio>
int nrMain(int, char**) { std::puts("nightreel"); return 0; }
