#include "Flipper.h"

#include <GL/gl.h>
#include <GL/glu.h>

Flipper::Flipper()
    : m_corners{
          Vector3(-0.5, 0.0, 0.0),     // left, top, pivot end
          Vector3(-0.25, 0.0, -2.75),  // left, top, tip end
          Vector3(-0.25, -1.0, -2.75), // left, bottom, tip end
          Vector3(-0.5, -1.0, 0.0),    // left, bottom, pivot end
          Vector3(0.5, 0.0, 0.0),      // right, top, pivot end
          Vector3(0.5, -1.0, 0.0),     // right, bottom, pivot end
          Vector3(0.25, -1.0, -2.75),  // right, bottom, tip end
          Vector3(0.25, 0.0, -2.75),   // right, top, tip end
      } {
    m_pivotCylinder = gluNewQuadric();
    m_tipCylinder = gluNewQuadric();
    m_pivotCap = gluNewQuadric();
    m_tipCap = gluNewQuadric();
    ComputeNormals();
}

Flipper::~Flipper() {
    gluDeleteQuadric(m_pivotCylinder);
    gluDeleteQuadric(m_tipCylinder);
    gluDeleteQuadric(m_pivotCap);
    gluDeleteQuadric(m_tipCap);
}

void Flipper::ComputeNormals() {
    // Each corner's normal is the cross product of its two unit edges, left unnormalised:
    // the side face's edges meet at right angles (length 1), the top face's at about
    // 84.8 degrees (length 0.9959).
    static const int edges[8][3] = {
        {0, 1, 3}, {1, 2, 0}, {2, 3, 1}, {3, 0, 2}, // left side face
        {4, 7, 0}, {7, 1, 4}, {1, 0, 7}, {0, 4, 1}, // top face
    };
    for (int k = 0; k < 8; ++k) {
        const Vector3& corner = m_corners[edges[k][0]];
        Vector3 first = m_corners[edges[k][1]] - corner;
        Vector3 second = m_corners[edges[k][2]] - corner;
        first.Normalise();
        second.Normalise();
        m_normals[k].Cross(first, second);
    }
}

namespace {

void SendVertex(const Vector3& normal, const Vector3& corner) {
    glNormal3f(static_cast<float>(normal.x), static_cast<float>(normal.y), static_cast<float>(normal.z));
    glVertex3f(static_cast<float>(corner.x), static_cast<float>(corner.y), static_cast<float>(corner.z));
}

} // namespace

void Flipper::Draw() const {
    glPushMatrix();
    glTranslatef(m_x, m_y, m_z);
    glRotatef(m_angle, 0.0f, 1.0f, 0.0f);
    glRotatef(m_yaw, 0.0f, 1.0f, 0.0f);

    // The round ends are turned so their axes point down and span y = 0 to -1.
    glPushMatrix();
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    gluCylinder(m_pivotCylinder, 0.5, 0.5, 1.0, 20, 20);
    glPopMatrix();

    glPushMatrix();
    glTranslatef(0.0f, 0.0f, -2.75f);
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    gluCylinder(m_tipCylinder, 0.25, 0.25, 1.0, 20, 20);
    glPopMatrix();

    // Half discs over the ends: the pivot's faces up on the +z side, the tip's lies
    // beyond the tip facing down.
    glPushMatrix();
    glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    gluPartialDisk(m_pivotCap, 0.0, 0.5, 20, 20, 90.0, 180.0);
    glPopMatrix();

    glPushMatrix();
    glTranslatef(0.0f, 0.0f, -2.75f);
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    gluPartialDisk(m_tipCap, 0.0, 0.25, 20, 20, 90.0, 180.0);
    glPopMatrix();

    // The bar: left side, right side (the left side's normals turned round), top. It has
    // no bottom and no end faces; the round ends cover them.
    const Vector3* n = m_normals;
    const Vector3* c = m_corners;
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

void Flipper::StrengthUp() {
    // Compared in double: ninety presses from 0.01 end a hair above 0.1, so the next
    // press snaps to 0.1 (itself above the double 0.1) and every later press keeps it.
    if (m_strength < 0.1) {
        m_strength += 0.001f;
    } else {
        m_strength = 0.1f;
    }
}

void Flipper::StrengthDown() {
    // 0.01f lies below the double 0.01, so at the bottom every press keeps 0.01.
    if (m_strength > 0.01) {
        m_strength -= 0.001f;
    } else {
        m_strength = 0.01f;
    }
}
