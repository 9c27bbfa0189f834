#include "Flipper.h"

Flipper::Flipper()
    : m_corners{
          Vector3(-PivotRadius, 0.0, 0.0),       // left, top, pivot end
          Vector3(-TipRadius, 0.0, -Length),     // left, top, tip end
          Vector3(-TipRadius, -Height, -Length), // left, bottom, tip end
          Vector3(-PivotRadius, -Height, 0.0),   // left, bottom, pivot end
          Vector3(PivotRadius, 0.0, 0.0),        // right, top, pivot end
          Vector3(PivotRadius, -Height, 0.0),    // right, bottom, pivot end
          Vector3(TipRadius, -Height, -Length),  // right, bottom, tip end
          Vector3(TipRadius, 0.0, -Length),      // right, top, tip end
      } {
    ComputeNormals();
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
