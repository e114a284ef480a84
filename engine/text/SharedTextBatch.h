// The one engine-wide batch every text face draws its glyphs through. It is made by the first
// KTrueText or the first page attached to a KText, and deleted by the game window's destructor
// (the batch belongs to the window's device).
#pragma once

class KBatch;

// None before it is made, after it is deleted, or when the renderer makes no batches.
KBatch* getSharedTextBatch();
// Makes the batch with room for 200 quads unless it exists.
void makeSharedTextBatch();
void deleteSharedTextBatch();
