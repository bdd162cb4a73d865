#pragma once
// The choices of "読み込む場所を指定" that Import keeps for the run of the
// program only (never stored). The placement itself is the paste's: the
// figures' box is fitted to the 3D cursor (CMy3DViewDoc::makePasteFitMatrix).

struct QxImportPlacementChoices {
    // 0 at the 3D cursor, 1 keep the file's coordinates.
    int where = 1;
    // With where 0: 0 fit the cursor's size, 1 position only, 2 keep the
    // proportions.
    int how = 0;
};

// The process-wide kept choices (1 and 0 at start-up).
QxImportPlacementChoices& importPlacementChoices();
