// The floor under the game's frame time: the same window, through the same
// platform layer and loop, drawing nothing but a clear. Prints one line in the
// format of the game's --timedemo so the two can be set side by side.

#include "App.h"
#include "FrameTimes.h"
#include "GLWindow.h"
#include "Main.h"

#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

class FloorApp : public App {
public:
    using App::App;
};

class FloorWindow : public GLWindow {
public:
    explicit FloorWindow(Main& main) : GLWindow(main) {
        SetSize(1000, 800);
        SetDepthBits(32);
        SetTitle("Rinkvane floor");
    }
    void OnResize(int width, int height) override { glViewport(0, 0, width, height); }
    void OnDisplay() override {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SwapBuffers();
    }
    void OnIdle() override { Redraw(); }
};

using Clock = std::chrono::steady_clock;

/// Frame times between consecutive tickEnd hooks (one tick and one frame a pass, unpaced), kept in storage
/// made up front.
struct FrameClock {
    Main* main = nullptr;
    unsigned long frames = 0;
    std::vector<double> milliseconds;
    Clock::time_point last;
};

void OnTickEnd(void* context, unsigned long frame) {
    FrameClock& clock = *static_cast<FrameClock*>(context);
    const Clock::time_point now = Clock::now();
    if (frame > 0) {
        clock.milliseconds.push_back(std::chrono::duration<double, std::milli>(now - clock.last).count());
    }
    clock.last = now;
    if (frame >= clock.frames) {
        clock.main->Quit(ExitCode::Ok);
    }
}

int Usage(const char* program) {
    fprintf(stderr, "usage: %s [--frames N]   (N > 0, default 2000)\n", program);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    FrameClock clock;
    clock.frames = 2000;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            char* end = nullptr;
            const long frames = strtol(argv[++i], &end, 10);
            if (*end != '\0' || frames <= 0) {
                return Usage(argv[0]);
            }
            clock.frames = static_cast<unsigned long>(frames);
        } else {
            return Usage(argv[0]);
        }
    }
    clock.milliseconds.reserve(clock.frames);

    Main main("floor_window");
    FloorApp app(main);
    FloorWindow window(main);
    clock.main = &main;
    LoopHooks hooks;
    hooks.context = &clock;
    hooks.tickEnd = OnTickEnd;
    main.SetHooks(hooks);
    const int code = main.Execute();
    if (code != 0 || clock.milliseconds.empty()) {
        return code != 0 ? code : 1;
    }

    printf("%s\n", FrameTimeLine(SummariseFrameTimes(clock.milliseconds)).c_str());
    return 0;
}
