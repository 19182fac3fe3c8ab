// A listener that joins the hub from a global's constructor, during static initialisation. This
// file is built into two programs: test_staticListener links its objects before the runtime's
// library, as every sketch does, so its globals are initialised before the runtime's;
// test_staticListener_runtimeFirst puts the whole runtime first on the link line. In both, the
// global's listeners must hear every event, the exit notification at process exit included, and
// the global may remove them from its destructor.
#include <Poco/Delegate.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofConstants.h"
#include "ofEventListener.h"
#include "ofEvents.h"

namespace {

using ::testing::ExitedWithCode;
using ::testing::MatchesRegex;

void say(const char* line) {
    fprintf(stderr, "%s\n", line);
    fflush(stderr);
}

// Joins the hub in its constructor, both ways a listener can, and ends the program from its
// third draw.
struct EarlyListener {
    EarlyListener()
        : onUpdate(ofEvents.update, [this](ofEventArgs&) { ++updates; }),
          onKey(ofEvents.keyPressed, [this](ofKeyEventArgs& args) { lastKey = args.key; }) {
        ofEvents.setup += Poco::delegate(this, &EarlyListener::onSetup);
        ofEvents.draw += Poco::delegate(this, &EarlyListener::onDraw);
        ofEvents.exit += Poco::delegate(this, &EarlyListener::onExit);
    }
    ~EarlyListener() {
        ofEvents.setup -= Poco::delegate(this, &EarlyListener::onSetup);
        ofEvents.draw -= Poco::delegate(this, &EarlyListener::onDraw);
        ofEvents.exit -= Poco::delegate(this, &EarlyListener::onExit);
        if (reportDestruction) say("listener destroyed");
    }
    void onSetup(const void*, ofEventArgs&) { say("event setup"); }
    void onDraw(const void*, ofEventArgs&) {
        say("event draw");
        if (endOnDraw && ++draws == 3) exit(0);
    }
    void onExit(const void*, ofEventArgs&) {
        say(updates > 0 ? "event exit after updates" : "event exit");
    }

    ofEventListener onUpdate;
    ofEventListener onKey;
    int updates = 0;
    int lastKey = 0;
    int draws = 0;
    bool endOnDraw = false;
    bool reportDestruction = false;
} earlyListener;

TEST(StaticListener, HearsNotificationsMadeAfterStaticInitialisation) {
    ofEventArgs args;
    ofKeyEventArgs key;
    key.key = 'q';
    ofEvents.update.notify(nullptr, args);
    ofEvents.keyPressed.notify(nullptr, key);
    EXPECT_EQ(earlyListener.updates, 1);
    EXPECT_EQ(earlyListener.lastKey, 'q');
}

TEST(StaticListener, HearsTheWholeRunThroughTheExitNotification) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            earlyListener.endOnDraw = true;
            earlyListener.reportDestruction = true;
            static ofAppGlutWindow window;
            ofSetupOpenGL(&window, 320, 240, OF_WINDOWED);
            ofRunApp(nullptr);
        },
        ExitedWithCode(0),
        MatchesRegex("event setup\nevent draw\nevent draw\nevent draw\n"
                     "event exit after updates\nlistener destroyed\n"));
}

}  // namespace
