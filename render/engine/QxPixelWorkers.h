#pragma once
// The thread procedures of the pixel passes. Each pops row tasks from the
// pass queue until it takes an end task (null job); tasks taken after a stop
// request are deleted unprocessed, so the queue always drains.
//
// - pixelWorkerProc (anti-aliasing off): one sample per pixel, painted over
//   the task's block; the record goes to the block's first pixel only.
// - cornerWorkerProc (anti-aliasing on): one sample per pixel corner into the
//   corner image and records; the pixels up and left of it get its colour.
// - refineWorkerProc (second pass): the final colour and record of every
//   pixel of the task's row from its corners and an adaptive refinement.
//
// With the job's level order set, a first-pass task of a later level first
// waits for the task of the level above whose blocks cover its rows, so the
// blocks are painted coarse to fine on any number of workers, as on one.

class QxRenderQueue;
struct QxPixelJob;

int pixelWorkerProc(QxRenderQueue& queue);
int cornerWorkerProc(QxRenderQueue& queue);
int refineWorkerProc(QxRenderQueue& queue);

// After the corner pass has ended: every pixel record of the rectangle
// (left, top, right, bottom exclusive; image coordinates) from the four final
// corner records around it (the provisional records that the second pass
// replaces, or the final ones without it).
void buildCornerPixelRecords(const QxPixelJob& job, int left, int top, int right, int bottom);
