// HeadlessGL: an OpenGL compatibility context without a window or an X server (EGL surfaceless on
// Mesa, drawing into a small pbuffer), for tests that render and read the pixels back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgba {
    uint8_t r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

// Where the pixels that differ from a background lie.
struct PixelCentroid {
    int count = 0;  // 0: every pixel is background
    double x = 0, y = 0;
};

class HeadlessGL {
  public:
    // Creates a width × height context and makes it current. Check IsReady() before drawing.
    HeadlessGL(int width, int height);
    ~HeadlessGL();
    HeadlessGL(const HeadlessGL&) = delete;
    HeadlessGL& operator=(const HeadlessGL&) = delete;

    bool IsReady() const { return m_context != nullptr; }
    // Why the context could not be made, for the test's failure message.
    const std::string& GetError() const { return m_error; }
    bool MakeCurrent();
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    // The colour buffer after glFinish, row 0 at the bottom, as OpenGL counts rows.
    std::vector<Rgba> ReadPixels() const;
    Rgba PixelAt(int x, int y) const;
    PixelCentroid CentroidOfNonBackground(Rgba background) const;

  private:
    int m_width, m_height;
    void* m_display = nullptr;
    void* m_surface = nullptr;
    void* m_context = nullptr;
    std::string m_error;
};
