#pragma once

/// Has the C library keep the memory a frame freed for the next frame, instead of
/// handing it back to the system and taking it afresh (see HeapTuning.cpp).
void KeepFreedFrameMemory();
