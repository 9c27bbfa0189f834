#pragma once

/// Writes an RGB picture, its rows top first, as PNG into `descriptor`, an output
/// opened for it (OpenOutput) and emptied first, every write and the close checked; `path`
/// names it in messages. The descriptor is closed. A picture that could not be written whole is reported as
/// lost output, and a regular file is left empty rather than holding part of a picture. Rows bottom first:
/// set stb_image_write's vertical flip around the call. A FIFO waits `waitSeconds` for its reader, as every
/// output does.
void WritePng(int descriptor, const char* path, int width, int height, const unsigned char* rgb,
              int waitSeconds);
