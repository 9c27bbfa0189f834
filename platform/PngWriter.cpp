#include "PngWriter.h"

#include "FileAccess.h"
#include "Report.h"

#include <cerrno>
#include <unistd.h>

// Third-party code: its warnings are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"
#pragma GCC diagnostic pop

namespace {

/// Where stb_image_write hands the encoded picture: the screenshot's file, and the
/// first error writing to it.
struct PngFile {
    int descriptor = -1;
    int error = 0;
    int waitSeconds = DefaultOutputWaitSeconds;
};

void WritePngBytes(void* context, void* data, int size) {
    PngFile& file = *static_cast<PngFile*>(context);
    if (file.error == 0 && size > 0) {
        file.error = WriteFully(file.descriptor, data, static_cast<size_t>(size), file.waitSeconds);
    }
}

} // namespace

void WritePng(int descriptor, const char* path, int width, int height, const unsigned char* rgb,
              int waitSeconds) {
    PngFile file;
    file.waitSeconds = waitSeconds;
    file.descriptor = descriptor;
    // Emptied only now: a run that ends before its last frame leaves the file as it was.
    file.error = EmptyOutput(descriptor);
    const bool encoded = stbi_write_png_to_func(WritePngBytes, &file, width, height, 3, rgb, width * 3) != 0;
    if ((!encoded || file.error != 0) && EmptyOutput(file.descriptor) != 0) {
        // Part of the picture stays; the message below says it is not whole.
    }
    if (close(file.descriptor) != 0 && errno != EINTR && file.error == 0) {
        file.error = errno;
    }
    if (!encoded) {
        ReportOutputError("%s: cannot write the screenshot: no memory to encode it",
                          Quoted(path, Quoted::NameBytes).c_str());
    } else if (file.error != 0) {
        ReportOutputError("%s: cannot write the screenshot: %s", Quoted(path, Quoted::NameBytes).c_str(),
                          FileErrorText(file.error, waitSeconds).c_str());
    }
}
