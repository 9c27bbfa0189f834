#pragma once

/// A decoded picture. Loads Windows BMP files (uncompressed 24-bit, or 8-bit with a
/// palette; bottom-up or top-down). Rows are kept bottom-up, as OpenGL wants them.
class Image {
public:
    enum class Format { None, Luminance, LuminanceAlpha, Alpha, RGB, BGR, RGBA, BGRA };

    /// Larger picture files are refused unread: a 4096 by 4096 picture of 24 bits
    /// takes 48 MB.
    static constexpr unsigned long MaxFileBytes = 64ul << 20;

    Image() = default;
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    /// true on success. A missing or unreadable file, one that is not a regular file
    /// or one larger than MaxFileBytes leaves the image empty, reports once through
    /// ReportError naming the file and what was wrong, and returns false.
    bool Load(const char* fileName);
    /// The same, from bytes in memory (fuzzing, tests). `name` is used in messages.
    bool LoadFromMemory(const unsigned char* data, unsigned long size, const char* name);

    /// Uploads into the bound GL_TEXTURE_2D as a full mipmap chain (scaled to powers
    /// of two), with the unpack state at its defaults for the upload and put back
    /// after. An empty image uploads nothing. Needs a current context. Defined in the
    /// GL library (rinkvane_platform), not in the decoder's, which links no OpenGL.
    void BuildMipmaps() const;
    /// Releases the pixel memory; size and format stay.
    void Free();

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Format PixelFormat() const { return m_format; }
    /// Components per pixel: 1 luminance or alpha, 2 luminance-alpha, 3 RGB/BGR, 4 RGBA/BGRA.
    int Components() const;
    const unsigned char* Pixels() const { return m_pixels; }
    bool Empty() const { return m_pixels == nullptr; }

private:
    int m_width = 0;
    int m_height = 0;
    Format m_format = Format::None;
    unsigned char* m_pixels = nullptr;
};
