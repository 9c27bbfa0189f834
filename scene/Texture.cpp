#include "Texture.h"

#include <GL/gl.h>
#include <GL/glext.h>

void Texture::Load(const std::string& fileName, Minify minify) {
    // A failed load has reported itself and left the image empty; the texture still gets
    // its name and parameters so binding it stays valid.
    m_image.Load(fileName.c_str());
    GLuint name = 0;
    glGenTextures(1, &name);
    m_glName = name;
    glBindTexture(GL_TEXTURE_2D, m_glName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    minify == Minify::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    m_image.BuildMipmaps();
    // OpenGL keeps its own copy.
    m_image.Free();
}
