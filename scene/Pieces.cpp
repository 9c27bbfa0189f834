#include "Pieces.h"

#include <GL/gl.h>

#include "Flipper.h"
#include "SceneGeometry.h"

namespace {
void SendVertex(const Vector3& normal, const Vector3& corner) {
    glNormal3f(static_cast<float>(normal.x), static_cast<float>(normal.y), static_cast<float>(normal.z));
    glVertex3f(static_cast<float>(corner.x), static_cast<float>(corner.y), static_cast<float>(corner.z));
}
} // namespace

Pieces::Pieces()
    : m_puckQuadric(gluNewQuadric()), m_flipperQuadric(gluNewQuadric()), m_standQuadric(gluNewQuadric()) {}

Pieces::~Pieces() {
    gluDeleteQuadric(m_puckQuadric);
    gluDeleteQuadric(m_flipperQuadric);
    gluDeleteQuadric(m_standQuadric);
}

void Pieces::DrawRoom(const SceneGeometry& scene) {
    const float* vertices = scene.RoomVertices();
    const float* normals = scene.RoomNormals();
    const float* texCoords = scene.RoomTexCoords();
    glBegin(GL_QUADS);
    std::uint32_t corner = 0;
    for (std::uint32_t j = 0; j < scene.RoomVertexCount(); ++j) {
        if (corner > 3) {
            corner = 0;
        }
        glNormal3fv(&normals[std::size_t{j} * 3]);
        glTexCoord2fv(&texCoords[corner * 2]);
        glVertex4fv(&vertices[std::size_t{j} * 4]);
        ++corner;
    }
    glEnd();
}

void Pieces::DrawStand() {
    // The two cones close on each other at their narrow ends, the board covers the upper
    // one's wide end and the floor the lower one's, so their inner faces never show:
    // leaving them out halves the stand's triangles, which cost the software renderer
    // more than their pixels do. In wireframe every line is the picture.
    if (!m_wireframe)
        glEnable(GL_CULL_FACE);
    // Lower cone: from radius 0.1 at y = -5 down to radius 5 at y = -10.
    glPushMatrix();
    glTranslatef(0.0f, -5.0f, 0.0f);
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
    gluQuadricTexture(m_standQuadric, GL_TRUE);
    gluQuadricNormals(m_standQuadric, GLU_SMOOTH);
    gluCylinder(m_standQuadric, 0.1, 5.0, 5.0, 20, 20);
    glPopMatrix();
    // Upper cone: from radius 0.1 at y = -5 up to radius 5 at y = -2.51, just under the board.
    glPushMatrix();
    glTranslatef(0.0f, -5.0f, 0.0f);
    glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
    gluQuadricTexture(m_standQuadric, GL_TRUE);
    gluQuadricNormals(m_standQuadric, GLU_SMOOTH);
    gluCylinder(m_standQuadric, 0.1, 5.0, 2.49, 20, 20);
    glPopMatrix();
    glDisable(GL_CULL_FACE);
}

void Pieces::DrawBoard(const SceneGeometry& scene) {
    const float* vertices = scene.BoardVertices();
    const float* normals = scene.BoardNormals();
    const float* texCoords = scene.BoardTexCoords();
    glBegin(GL_QUAD_STRIP);
    for (std::uint32_t i = 0; i < scene.BoardVertexCount(); ++i) {
        glNormal3fv(&normals[std::size_t{i} * 3]);
        glTexCoord2fv(&texCoords[std::size_t{i} * 2]);
        glVertex4fv(&vertices[std::size_t{i} * 4]);
    }
    glEnd();
}

int Pieces::Bands(int lines) const {
    // One stack makes the same straight cylinder as many, and one loop the same flat
    // disk: only the lighting, worked out at the vertices, is sampled more coarsely
    // across these small pieces. In wireframe the lines are the picture.
    return m_wireframe ? lines : 1;
}

void Pieces::DrawPuck(const FrameDescription::PuckPose& puck) {
    const double radius = puck.radius;
    const double height = puck.height;
    glPushMatrix();
    glTranslatef(puck.x, puck.y, puck.z);
    glRotatef(puck.spinAngle, 0.0f, 1.0f, 0.0f);

    // Turned so the cylinder's axis points down: the side hangs from y to y - height.
    glPushMatrix();
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    gluQuadricTexture(m_puckQuadric, GL_TRUE);
    // The side's inner faces are hidden by its outer ones, the upper face and the
    // board it stands on; close to the camera, in the follow view, they are many
    // pixels. Only a pixel or two on the outline, which an inner face's edge covered,
    // changes. In wireframe every line is the picture.
    if (!m_wireframe)
        glEnable(GL_CULL_FACE);
    gluCylinder(m_puckQuadric, radius, radius, height, 30, Bands(30));
    glDisable(GL_CULL_FACE);
    glPopMatrix();

    glPushMatrix();
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    gluPartialDisk(m_puckQuadric, 0.0, radius, 30, Bands(30), 0.0, 360.0);
    glPopMatrix();

    glPopMatrix();
}

void Pieces::DrawFlipper(const FrameDescription::FlipperPose& flipper) {
    glPushMatrix();
    glTranslatef(flipper.x, flipper.y, flipper.z);
    glRotatef(flipper.angle, 0.0f, 1.0f, 0.0f);
    glRotatef(flipper.yaw, 0.0f, 1.0f, 0.0f);

    // The round ends are turned so their axes point down and span the bar's height.
    glPushMatrix();
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    gluCylinder(m_flipperQuadric, Flipper::PivotRadius, Flipper::PivotRadius, Flipper::Height, 20, Bands(20));
    glPopMatrix();

    glPushMatrix();
    glTranslatef(0.0f, 0.0f, -Flipper::Length);
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    gluCylinder(m_flipperQuadric, Flipper::TipRadius, Flipper::TipRadius, Flipper::Height, 20, Bands(20));
    glPopMatrix();

    // Half discs over the ends: the pivot's faces up on the +z side, the tip's lies
    // beyond the tip facing down.
    glPushMatrix();
    glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    gluPartialDisk(m_flipperQuadric, 0.0, Flipper::PivotRadius, 20, Bands(20), 90.0, 180.0);
    glPopMatrix();

    glPushMatrix();
    glTranslatef(0.0f, 0.0f, -Flipper::Length);
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    gluPartialDisk(m_flipperQuadric, 0.0, Flipper::TipRadius, 20, Bands(20), 90.0, 180.0);
    glPopMatrix();

    // The bar: left side, right side (the left side's normals turned round), top. It has
    // no bottom and no end faces; the round ends cover them.
    const Vector3* n = flipper.normals;
    const Vector3* c = flipper.corners;
    glBegin(GL_QUADS);
    SendVertex(n[0], c[0]);
    SendVertex(n[1], c[1]);
    SendVertex(n[2], c[2]);
    SendVertex(n[3], c[3]);
    SendVertex(n[0] * -1.0, c[4]);
    SendVertex(n[3] * -1.0, c[5]);
    SendVertex(n[2] * -1.0, c[6]);
    SendVertex(n[1] * -1.0, c[7]);
    SendVertex(n[4], c[0]);
    SendVertex(n[5], c[4]);
    SendVertex(n[6], c[7]);
    SendVertex(n[7], c[1]);
    glEnd();

    glPopMatrix();
}
