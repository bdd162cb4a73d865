#pragma once
// The ".igs"/".iges" row of the loader: reads a fixed-column ASCII IGES file
// into the read batch. Curves, surfaces, trimmed and bounded surfaces become
// figures, subfigure definitions parts, their instances part figures and
// associativity instances groups; surfaces are shaped on a pool of workers.
// True when the file was read (also when nothing in it could be converted);
// false when it cannot be opened, the user stopped the read or the read
// failed: the loader then drops the batch and the document stays as it was.
// A damaged file queues "ファイルが壊れているか、Igesファイルではありません。",
// any other failure "読み込み中にエラーが発生しました。" (when the context
// reports errors); a stopped read queues nothing.

struct QxFileReadContext;

bool readIgesFile(QxFileReadContext& context);

// Caps the workers of the reads' surface pools from the next read on (0: the
// parallel layer's team, QxParallelTeam::size(), at most 100), so that
// measurements can compare worker counts.
void setIgesReadWorkerLimit(unsigned limit);

// The workers the next read's surface pool starts.
unsigned igesReadWorkerCount();
