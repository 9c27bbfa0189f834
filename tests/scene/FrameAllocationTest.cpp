// A drawn frame allocates nothing: the game describes and the renderer draws frame after frame of
// four-puck play in a real OpenGL context, through the intro glide (the scenery
// drawn every frame), the frame that saves it and the frames that bring it back,
// with the panel's text in a font file's glyphs, without a single call to operator new.

#include <string>

#include <gtest/gtest.h>

#include <unistd.h>

#include "AllocationCount.h"
#include "Files.h"
#include "Game.h"
#include "GameSetup.h"
#include "GLWindow.h"
#include "GlContext.h"
#include "WindowSystem.h"
#include "Main.h"
#include "Renderer.h"

namespace {

/// The game's window as the renderer sees it: its size and its text. It is
/// never shown; the frames go to the test's own context, which is as large.
class TestWindow : public GLWindow {
public:
    explicit TestWindow(Main& main) : GLWindow(main) { SetSize(1000, 800); }
};

TEST(Frame, DrawingFramesOfPlayAllocatesNothing) {
    if (!GlContext::Ready())
        GTEST_SKIP() << "no X display";
    // Text is drawn only once freeglut is started, though it needs no window of its
    // own: the glyphs go to whatever context is current.
    ASSERT_TRUE(OpenWindowSystem("scene_tests"));
    char oldDir[4096] = {};
    ASSERT_EQ(getcwd(oldDir, sizeof oldDir), oldDir);
    // The game and the renderer read their files from the working folder.
    ASSERT_EQ(chdir(RINKVANE_SOURCE_DIR "/data"), 0);
    {
        Game game;
        Renderer renderer;
        Main main("scene_tests");
        TestWindow window(main);
        ASSERT_TRUE(window.UseFontFile(TestFontFile));
        FrameDescription frame{};
        renderer.SetUp();
        game.Start();
        renderer.LoadTextures();
        game.OnKeyboard('B', true);
        for (int i = 0; i < 3; ++i)
            game.OnKeyboard('L', true);
        auto frames = [&](int count) {
            for (int i = 0; i < count; ++i) {
                game.Tick();
                game.Describe(frame);
                renderer.Draw(frame, 60.0f, window);
                if (i % 60 == 0) {
                    GameSetup(game).Flippers()[0].Fire();
                    GameSetup(game).Flippers()[3].Fire();
                }
            }
        };
        // The first frames may make lazily made state outside the renderer, and the
        // glyphs of the text's size.
        frames(2);
        AllocationCount::Start();
        // The glide settles at tick 200; frames after it restore the scenery.
        frames(300);
        EXPECT_EQ(AllocationCount::Stop(), 0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    ASSERT_EQ(chdir(oldDir), 0);
}

} // namespace
