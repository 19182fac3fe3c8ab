// ofBaseApp: the base class of every sketch.
//
// Override the callbacks you need; each does nothing by default, so ofBaseApp itself is a
// complete sketch that draws nothing. The window calls them on the main thread: setup once,
// then update and draw every frame, the input callbacks as input arrives, exit when the
// process ends; the two audio callbacks alone run on the audio thread. Key codes, mouse buttons and window modes: see ofConstants.h.
#pragma once

class ofBaseApp {
public:
    virtual ~ofBaseApp() {}

    virtual void setup() {}
    virtual void update() {}
    virtual void draw() {}
    virtual void exit() {}

    // The window's new size in pixels.
    virtual void windowResized(int width, int height) { (void)width, (void)height; }

    // An ordinary key is its character code 0..255 (Escape 27, which then ends the program);
    // a special key is GLUT's code + OF_SPECIAL_KEY_BASE (F1 257, left arrow 356). Compare
    // with the OF_KEY_... names of ofConstants.h: key == OF_KEY_LEFT, key == 'a'.
    virtual void keyPressed(int key) { (void)key; }
    virtual void keyReleased(int key) { (void)key; }

    // Pointer positions in window pixels; buttons as GLUT numbers them (left 0, middle 1,
    // right 2: OF_MOUSE_BUTTON_LEFT ...). Mouse input is delivered only once the first frame
    // has been drawn.
    //
    // The mouse wheel: each step arrives as mousePressed, then at once mouseReleased (both
    // forms), with button OF_MOUSE_WHEEL_UP (3) or OF_MOUSE_WHEEL_DOWN (4) and the pointer's
    // position; the hub hears the same pair. A sketch that scrolls reacts in mousePressed:
    //     if (button == OF_MOUSE_WHEEL_UP) zoom *= 1.1f;
    // Such a press also becomes the button that a following mouseDragged reports.
    virtual void mouseMoved(int x, int y) { (void)x, (void)y; }
    // button: the button of the latest press or release, whichever that was.
    virtual void mouseDragged(int x, int y, int button) { (void)x, (void)y, (void)button; }
    virtual void mousePressed(int x, int y, int button) { (void)x, (void)y, (void)button; }
    // Called right after mouseReleased(x, y, button).
    virtual void mouseReleased() {}
    virtual void mouseReleased(int x, int y, int button) { (void)x, (void)y, (void)button; }

    // The sound stream's callbacks, once ofSoundStreamSetup has opened one (ofSoundStream.h),
    // on the audio thread: interleaved buffers of bufferSize frames of nChannels. audioRequested
    // gets a zeroed buffer to fill. Mind the threading rule in ofSoundStream.h.
    virtual void audioReceived(float* input, int bufferSize, int nChannels) {
        (void)input, (void)bufferSize, (void)nChannels;
    }
    virtual void audioRequested(float* output, int bufferSize, int nChannels) {
        (void)output, (void)bufferSize, (void)nChannels;
    }

    // The latest pointer position, written by the window before each mouse callback.
    int mouseX = 0;
    int mouseY = 0;
};
