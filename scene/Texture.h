#pragma once

#include "Image.h"

#include <cstdint>
#include <string>

/// One picture file as an OpenGL 2D texture with a full mipmap chain. Construction makes
/// no OpenGL call; `Load` needs a current context. The OpenGL texture object lives as
/// long as the context and is not deleted here.
class Texture {
public:
    Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// How minification samples the mipmap levels.
    enum class Minify {
        /// Trilinear: blended between the two nearest levels.
        Trilinear,
        /// Bilinear within the nearest level: about a quarter cheaper on the software
        /// renderer, and close to the trilinear picture where a texture's levels are
        /// smooth.
        NearestLevel,
    };
    /// Loads the BMP picture `fileName` and uploads it into a new texture name, clamped
    /// at the edges, linear magnification, minified as `minify` says, modulating. A
    /// missing or unreadable picture (the loader reports it) still gets a name and its
    /// parameters, but no image, so what is drawn with it shows in its lit colour.
    void Load(const std::string& fileName, Minify minify = Minify::Trilinear);
    /// The OpenGL texture name; 0 (OpenGL's default texture) until `Load` has run.
    std::uint32_t Name() const { return m_glName; }

private:
    Image m_image;
    std::uint32_t m_glName = 0;
};
