// Game flow behaviours register themselves from their own files.
