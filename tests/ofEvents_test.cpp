// The core event hub with real listeners: calling order, changes during a notification,
// re-entrance, failures, and where the window and runner notify it.
#include <GL/freeglut.h>
#include <Poco/Delegate.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "GlWindow.h"
#include "ofAppGlutWindow.h"
#include "ofBaseApp.h"
#include "ofEvents.h"

namespace {

// One list takes the lines of every listener and of the sketch, so a single comparison checks the
// order and also that nothing else was called. Hub::SetUp empties it before each test.
std::vector<std::string> journal;

// A listener that writes its name into the journal, and can be told to do more.
struct Named {
    explicit Named(std::string n) : name(std::move(n)) {}
    void onArgs(const void* sender, ofEventArgs&) {
        // A sender that is not null changes the written line, so each exact comparison of the
        // journal also checks that the event came with a null sender.
        journal.push_back(sender ? name + " (sender)" : name);
        // The name is written before the extra action runs, so whatever a nested notification
        // writes comes after it. An empty function tests as false and is skipped.
        if (then) then();
    }
    void onKey(const void*, ofKeyEventArgs& args) {
        // The key is written as a decimal number, so 'a' gives "thrower 97" for a listener named
        // "thrower".
        journal.push_back(name + " " + std::to_string(args.key));
        if (then) then();
    }
    void onAudio(const void*, ofAudioEventArgs&) { journal.push_back(name + " audio"); }
    std::string name;
    std::function<void()> then;
};

class Hub : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    // A private event for the tests of the mechanism itself: what they register goes away with the
    // fixture and never reaches the global ofEvents.
    ofEvent<ofEventArgs> event;
    ofEventArgs args;
};

TEST_F(Hub, ListenersRunInTheOrderTheyWereAdded) {
    Named a("a"), b("b"), c("c");
    // Added as b, a, c, which is neither the order of the names nor of the declarations, so
    // sorting by either would fail the comparison.
    event += Poco::delegate(&b, &Named::onArgs);
    event += Poco::delegate(&a, &Named::onArgs);
    event += Poco::delegate(&c, &Named::onArgs);
    event.notify(nullptr, args);
    EXPECT_EQ(journal, (std::vector<std::string>{"b", "a", "c"}));
}

TEST_F(Hub, AListenerAddedDuringANotificationCountsFromTheNextOne) {
    Named first("first"), late("late");
    first.then = [&] { event += Poco::delegate(&late, &Named::onArgs); };
    event += Poco::delegate(&first, &Named::onArgs);
    event.notify(nullptr, args);
    EXPECT_EQ(journal, (std::vector<std::string>{"first"}));
    // Without this the second notification would register "late" once more. With it, the second
    // pass only calls the two listeners already there.
    first.then = nullptr;
    event.notify(nullptr, args);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "first", "late"}));
}

TEST_F(Hub, AListenerRemovedDuringANotificationIsNotCalledAgain) {
    // A removed listener may be about to be destroyed, so it is not called even by the
    // notification in progress.
    Named first("first"), second("second");
    // "first" was added first, so it removes "second" before its turn comes. It tries again in the
    // second notification, where the removal finds nothing to remove.
    first.then = [&] { event -= Poco::delegate(&second, &Named::onArgs); };
    event += Poco::delegate(&first, &Named::onArgs);
    event += Poco::delegate(&second, &Named::onArgs);
    event.notify(nullptr, args);
    event.notify(nullptr, args);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "first"}));
}

TEST_F(Hub, AListenerMayNotifyTheEventThatIsCallingIt) {
    Named echo("echo");
    int depth = 0;
    echo.then = [&] {
        // The outer call makes depth 1, the nested ones 2 and 3, and the third stops: three lines
        // in the journal. Without the limit the listener would call itself without end.
        if (++depth < 3) event.notify(nullptr, args);
    };
    event += Poco::delegate(&echo, &Named::onArgs);
    event.notify(nullptr, args);
    EXPECT_EQ(journal, (std::vector<std::string>{"echo", "echo", "echo"}));
}

TEST_F(Hub, RemovingAListenerThatIsNotRegisteredChangesNothing) {
    Named a("a"), stranger("stranger");
    event += Poco::delegate(&a, &Named::onArgs);
    // The stranger uses the same method as "a" but is another object, so a removal that compared
    // only the method would wrongly take "a" out.
    event -= Poco::delegate(&stranger, &Named::onArgs);
    event -= Poco::delegate(&stranger, &Named::onArgs);
    event.notify(nullptr, args);
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
}

TEST_F(Hub, AThrowingListenerStopsTheLaterOnesAndReachesTheWindowsCaller) {
    Named thrower("thrower"), after("after");
    thrower.then = [] { throw std::runtime_error("listener failed"); };
    ofEvents.keyPressed += Poco::delegate(&thrower, &Named::onKey);
    ofEvents.keyPressed += Poco::delegate(&after, &Named::onKey);
    // The callback is called directly, as GLUT would do it, and the exception must come out of it
    // unchanged. 'a' is 97, and "after" must leave no line.
    EXPECT_THROW(ofAppGlutWindow::keyboard_cb('a', 0, 0), std::runtime_error);
    EXPECT_EQ(journal, (std::vector<std::string>{"thrower 97"}));
    // ofEvents outlives this test while both listeners are locals, so they must be unregistered
    // before the scope ends. The checks above are EXPECT and not ASSERT, so a failure still
    // reaches these lines. A newly built delegate with the same object and method is enough to
    // find the registration.
    ofEvents.keyPressed -= Poco::delegate(&thrower, &Named::onKey);
    ofEvents.keyPressed -= Poco::delegate(&after, &Named::onKey);
}

// ---- Where the window notifies ----------------------------------------------------------------

// A sketch that writes its callbacks into the same journal, so the order against the hub shows.
class JournalApp : public ofBaseApp {
public:
    void setup() override { journal.push_back("app setup"); }
    void update() override { journal.push_back("app update"); }
    void draw() override { journal.push_back("app draw"); }
    void keyPressed(int key) override { journal.push_back("app key " + std::to_string(key)); }
};

class Notifications : public Hub {
protected:
    void SetUp() override {
        Hub::SetUp();
        window = &glwindow::open();
        window->initializeWindow();
        // The listeners are registered before any test calls startApp, because starting already
        // notifies setup and update.
        ofEvents.setup += Poco::delegate(&setup, &Named::onArgs);
        ofEvents.update += Poco::delegate(&update, &Named::onArgs);
        ofEvents.draw += Poco::delegate(&draw, &Named::onArgs);
        ofEvents.keyPressed += Poco::delegate(&key, &Named::onKey);
        ofEvents.audioReceived += Poco::delegate(&audio, &Named::onAudio);
        ofEvents.audioRequested += Poco::delegate(&audio, &Named::onAudio);
    }
    void TearDown() override {
        // The delegates point at members of this fixture, so each one added in SetUp has to be
        // taken off the global hub before the fixture is destroyed.
        ofEvents.setup -= Poco::delegate(&setup, &Named::onArgs);
        ofEvents.update -= Poco::delegate(&update, &Named::onArgs);
        ofEvents.draw -= Poco::delegate(&draw, &Named::onArgs);
        ofEvents.keyPressed -= Poco::delegate(&key, &Named::onKey);
        ofEvents.audioReceived -= Poco::delegate(&audio, &Named::onAudio);
        ofEvents.audioRequested -= Poco::delegate(&audio, &Named::onAudio);
        // The sketch is a member too, so the window is started again without one. This comes after
        // the removals, so the notifications it causes reach none of these listeners.
        ofAppGlutWindow::startApp(nullptr);
    }
    ofAppGlutWindow* window = nullptr;
    JournalApp app;
    // The prefixes "event" and "app" tell hub and sketch apart in the journal. The audio listener
    // is just "event" because onAudio adds " audio" itself.
    Named setup{"event setup"}, update{"event update"}, draw{"event draw"}, key{"event key"},
        audio{"event"};
};

TEST_F(Notifications, StartSetsUpUpdatesThenNotifiesBothOnce) {
    ofAppGlutWindow::startApp(&app);
    // Both callbacks of the sketch run before either event is notified; setup and its event are
    // not paired.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"app setup", "app update", "event setup", "event update"}));
}

TEST_F(Notifications, EachIdlePassAndFrameNotifiesAfterTheSketch) {
    ofAppGlutWindow::startApp(&app);
    // Drops the four lines written by the start, so only the three calls below are compared.
    journal.clear();
    ofAppGlutWindow::idle_cb();
    ofAppGlutWindow::display();
    ofAppGlutWindow::keyboard_cb('k', 0, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"app update", "event update", "app draw",
                                                 "event draw", "app key 107", "event key 107"}));
}

TEST_F(Notifications, WithoutASketchEveryEventIsStillNotified) {
    ofAppGlutWindow::startApp(nullptr);
    ofAppGlutWindow::idle_cb();
    ofAppGlutWindow::display();
    // The start gives the first two lines, the idle pass the second update and the frame the draw.
    EXPECT_EQ(journal, (std::vector<std::string>{"event setup", "event update", "event update",
                                                 "event draw"}));
}

TEST_F(Notifications, TheSenderIsNullAndTheAudioEventsStaySilent) {
    ofAppGlutWindow::startApp(&app);
    // The main loop may deliver any number of pending window events, so the test searches the
    // lines for forbidden words and checks only the last one exactly.
    for (int i = 0; i < 50; ++i) glutMainLoopEvent();
    ofAppGlutWindow::special_key_cb(GLUT_KEY_F1, 0, 0);
    for (const std::string& line : journal) {
        EXPECT_EQ(line.find("sender"), std::string::npos) << line;
        EXPECT_EQ(line.find("audio"), std::string::npos) << line;
    }
    // GLUT_KEY_F1 is 1 and arrives as 256 + 1, apart from the one-byte codes that keyboard_cb
    // passes.
    EXPECT_EQ(journal.back(), "event key 257");
}

TEST_F(Notifications, ASketchThatOverridesNothingStillLetsEveryEventThrough) {
    // Every callback of the base class is an empty default, and the hub still hears each point.
    struct Bare : ofBaseApp {
    } bare;
    // The same listener hears press and release, hence two equal "event key 107" lines. TearDown
    // does not know of this registration, so the test removes it itself.
    ofEvents.keyReleased += Poco::delegate(&key, &Named::onKey);
    ofAppGlutWindow::startApp(&bare);
    ofAppGlutWindow::idle_cb();
    ofAppGlutWindow::display();
    ofAppGlutWindow::resize_cb(1024, 768);
    ofAppGlutWindow::keyboard_cb('k', 0, 0);
    ofAppGlutWindow::keyboard_up_cb('k', 0, 0);
    ofAppGlutWindow::passive_motion_cb(3, 4);
    ofAppGlutWindow::motion_cb(5, 6);
    ofAppGlutWindow::mouse_cb(0, 0, 7, 8);
    ofAppGlutWindow::mouse_cb(0, 1, 7, 8);
    float samples[2] = {0.0f, 0.0f};
    // These are direct calls to the empty defaults, not hub notifications, so they add nothing to
    // the journal.
    bare.exit();
    bare.audioReceived(samples, 1, 2);
    bare.audioRequested(samples, 1, 2);
    ofEvents.keyReleased -= Poco::delegate(&key, &Named::onKey);
    EXPECT_EQ(journal, (std::vector<std::string>{"event setup", "event update", "event update",
                                                 "event draw", "event key 107", "event key 107"}));
    // The positions were (3, 4), (5, 6) and then (7, 8) for both button calls; the base class
    // keeps the last one even though the sketch overrides nothing.
    EXPECT_EQ(bare.mouseX, 7);
    EXPECT_EQ(bare.mouseY, 8);
}

}  // namespace
