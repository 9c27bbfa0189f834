#include "GameWindow.h"

#include <GL/gl.h>

#include <cstdlib>

#include "Main.h"
#include "ScreenLayout.h"
#include "ScreenText.h"

namespace {
/// The type of every line of text, from Debian's fonts-dejavu-core, read where the
/// package puts it.
constexpr char FontFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
/// Names another font file to read instead, when set and not empty.
constexpr char FontFileVariable[] = "RINKVANE_FONT";
} // namespace

GameWindow::GameWindow(Main& main, const DataFolder& data) : GLWindow(main), m_data(data), m_game(m_data) {
    SetSize(ScreenLayout::DesignWidth, ScreenLayout::DesignHeight);
    // Smaller, in the same shape, on a screen that cannot hold it beside the
    // desktop's bars.
    FitToScreen(40, 80);
    // The layout keeps everything apart down to this size.
    SetMinimumSize(ScreenLayout::SmallestWidth, ScreenLayout::SmallestHeight);
    SetDepthBits(32);
    SetTitle("Rinkvane");
}

GameWindow::~GameWindow() = default;

void GameWindow::OnCreate() {
    // A font that cannot be read is a start-up problem like a data file's, and the
    // text falls back to freeglut's bitmap font.
    const char* font = std::getenv(FontFileVariable);
    UseFontFile(font != nullptr && *font != '\0' ? font : FontFile);
    m_renderer.SetUp();
    m_game.Start();
    // A run may start full screen, the window following the game's flag as F makes it.
    SetFullscreen(m_game.Fullscreen());
    m_renderer.LoadTextures(m_data);
    m_fps = 0.0f;
    m_rateFrames = 0;
    m_rateSeconds = 0.0;
    m_restedLastFrame = false;
}

void GameWindow::OnDisplay() {
    m_game.Describe(m_frame);
    m_renderer.Draw(m_frame, m_fps, *this);
    m_menu.Draw(m_frame, *this);
    m_overlay.Draw(m_frame, *this);
    SwapBuffers();
    const double elapsed = m_frameTime.Seconds();
    // Paced and paused, frames come only when something changes: the time between two
    // of them, or from the last of them to the first frame of play, is no frame rate.
    const bool resting = Loop().Paced() && m_game.Paused();
    if (!resting && !m_restedLastFrame)
        CountFrame(elapsed);
    m_restedLastFrame = resting;
}

void GameWindow::CountFrame(double seconds) {
    ++m_rateFrames;
    m_rateSeconds += seconds;
    // Until the first second is full, the frames so far give the figure.
    const bool full = m_rateSeconds >= RateSeconds;
    if (full || m_fps == 0.0f)
        m_fps = static_cast<float>(m_rateFrames / m_rateSeconds);
    if (full) {
        m_rateFrames = 0;
        m_rateSeconds = 0.0;
    }
}

void GameWindow::OnResize(int width, int height) {
    glViewport(0, 0, width, height);
}

int GameWindow::MenuItemAt(int x, int y) const {
    return StartMenuLayout(*this, TheScreenText()).ItemAt(x, y);
}

void GameWindow::ShowSound(Sound::State state, int volume) {
    m_overlay.SetVolume(volume, Sound::MaxVolume);
    m_menu.SetVolume(volume, Sound::MaxVolume, state != Sound::State::Off);
    switch (state) {
    case Sound::State::On:
        m_overlay.SetSound(Overlay::SoundShown::On);
        break;
    case Sound::State::Off:
        m_overlay.SetSound(Overlay::SoundShown::Off);
        break;
    case Sound::State::NoDevice:
        m_overlay.SetSound(Overlay::SoundShown::NoDevice);
        break;
    }
}

void GameWindow::OnIdle() {
    Redraw();
}
