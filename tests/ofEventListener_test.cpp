// The listener handle: it listens exactly while it lives, on every core event, and stays safe when
// it is destroyed, moved or reset in the middle of a notification.
#include <Poco/Delegate.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ofEventListener.h"
#include "ofEvents.h"

namespace {

std::vector<std::string> journal;

// A handler that writes its name into the journal.
auto note(const std::string& name) {
    return [name](ofEventArgs&) { journal.push_back(name); };
}

class Listener : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    void notify() { event.notify(nullptr, args); }
    ofEvent<ofEventArgs> event;
    ofEventArgs args;
};

// ---- Every core event ---------------------------------------------------------------------

// One hub event: a listener hears its notification with the record, and nothing once gone.
template <typename T>
void listensWhileAlive(ofEvent<T>& event, const char* name) {
    SCOPED_TRACE(name);
    T record{};
    int heard = 0;
    const T* seen = nullptr;
    {
        ofEventListener listener(event, [&](const void* sender, T& args) {
            EXPECT_EQ(sender, nullptr);
            seen = &args;
            ++heard;
        });
        EXPECT_TRUE(listener.listening());
        event.notify(nullptr, record);
        EXPECT_EQ(heard, 1);
        EXPECT_EQ(seen, &record);
    }
    event.notify(nullptr, record);
    EXPECT_EQ(heard, 1);
}

TEST_F(Listener, ListensToEveryCoreEventWhileItLives) {
    listensWhileAlive(ofEvents.setup, "setup");
    listensWhileAlive(ofEvents.update, "update");
    listensWhileAlive(ofEvents.draw, "draw");
    listensWhileAlive(ofEvents.exit, "exit");
    listensWhileAlive(ofEvents.windowResized, "windowResized");
    listensWhileAlive(ofEvents.keyPressed, "keyPressed");
    listensWhileAlive(ofEvents.keyReleased, "keyReleased");
    listensWhileAlive(ofEvents.mouseMoved, "mouseMoved");
    listensWhileAlive(ofEvents.mouseDragged, "mouseDragged");
    listensWhileAlive(ofEvents.mousePressed, "mousePressed");
    listensWhileAlive(ofEvents.mouseReleased, "mouseReleased");
    listensWhileAlive(ofEvents.audioReceived, "audioReceived");
    listensWhileAlive(ofEvents.audioRequested, "audioRequested");
}

TEST_F(Listener, AMemberListenerCallsItsObjectUntilTheObjectIsGone) {
    struct Overlay {
        Overlay() : onKey(ofEvents.keyPressed, this, &Overlay::key) {}
        void key(const void*, ofKeyEventArgs& args) { journal.push_back(std::to_string(args.key)); }
        ofEventListener onKey;
    };
    ofKeyEventArgs key;
    auto overlay = std::make_unique<Overlay>();
    key.key = 97;
    ofEvents.keyPressed.notify(nullptr, key);
    overlay.reset();
    key.key = 98;
    ofEvents.keyPressed.notify(nullptr, key);  // a use-after-free if the listener stayed
    EXPECT_EQ(journal, (std::vector<std::string>{"97"}));
}

// ---- Order and identity --------------------------------------------------------------------

TEST_F(Listener, ListenersRunInTheOrderTheyWereMadeAndMovingKeepsIt) {
    ofEventListener a(event, note("a"));
    ofEventListener b(event, note("b"));
    ofEventListener c(event, note("c"));
    ofEventListener movedA(std::move(a));
    std::vector<ofEventListener> held;
    held.push_back(std::move(b));
    held.emplace_back(std::move(c));
    notify();
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "c"}));
    // NOLINTNEXTLINE(bugprone-use-after-move): the moved-from state is what is checked
    EXPECT_FALSE(a.listening());
    EXPECT_TRUE(movedA.listening());
}

TEST_F(Listener, EachListenerIsItsOwnRegistration) {
    struct Target {
        void on(const void*, ofEventArgs&) { journal.push_back("target"); }
    } target;
    ofEventListener first(event, &target, &Target::on);
    ofEventListener second(event, &target, &Target::on);
    event += Poco::delegate(&target, &Target::on);
    // Removing the plain delegate takes only the plain registration.
    event -= Poco::delegate(&target, &Target::on);
    notify();
    EXPECT_EQ(journal, (std::vector<std::string>{"target", "target"}));
}

// ---- Ending a registration -----------------------------------------------------------------

TEST_F(Listener, AnEmptyOrMovedFromListenerDoesNothingWhenResetOrDestroyed) {
    ofEventListener empty;
    EXPECT_FALSE(empty.listening());
    empty.reset();
    ofEventListener live(event, note("live"));
    ofEventListener taken(std::move(live));
    // Moved from: must not remove taken's registration.
    live.reset();  // NOLINT(bugprone-use-after-move)
    { ofEventListener gone(std::move(empty)); }
    notify();
    EXPECT_EQ(journal, (std::vector<std::string>{"live"}));
}

TEST_F(Listener, MoveAssignmentEndsTheOldRegistrationAndTakesTheNewOne) {
    ofEventListener slot(event, note("old"));
    ofEventListener other(event, note("new"));
    slot = std::move(other);
    notify();
    ofEventListener& self = slot;
    slot = std::move(self);  // self-assignment keeps listening
    notify();
    slot = ofEventListener();
    notify();
    EXPECT_EQ(journal, (std::vector<std::string>{"new", "new"}));
}

TEST_F(Listener, ResetStopsAtOnceAndTwiceIsHarmless) {
    ofEventListener listener(event, note("x"));
    notify();
    listener.reset();
    listener.reset();
    notify();
    EXPECT_EQ(journal, (std::vector<std::string>{"x"}));
    EXPECT_FALSE(listener.listening());
}

// ---- During a notification -----------------------------------------------------------------

// Who destroys whom, in the middle of one notification of three listeners a, b, c.
struct MidNotificationCase {
    const char* name;
    int destroyer;  // index of the listener whose handler destroys
    int victim;     // index of the listener it destroys
    std::vector<std::string> firstNotification;
    std::vector<std::string> secondNotification;
    friend void PrintTo(const MidNotificationCase& c, std::ostream* out) { *out << c.name; }
};

class DestroyedDuringNotification : public Listener,
                                    public ::testing::WithParamInterface<MidNotificationCase> {};

TEST_P(DestroyedDuringNotification, IsNeverCalledAgainAndTheOthersCarryOn) {
    const MidNotificationCase& c = GetParam();
    // Each listener lives on the heap, as a member of an object that another listener may
    // delete: under AddressSanitizer a call into a destroyed one is a reported fault.
    std::vector<std::unique_ptr<ofEventListener>> listeners(3);
    bool done = false;
    const char* names[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        auto name = std::make_shared<std::string>(names[i]);
        listeners[i] = std::make_unique<ofEventListener>(event, [&, i, name](ofEventArgs&) {
            journal.push_back(*name);
            if (i == c.destroyer && !done) {
                done = true;
                listeners[c.victim].reset();
            }
        });
    }
    notify();
    EXPECT_EQ(journal, c.firstNotification);
    journal.clear();
    notify();
    EXPECT_EQ(journal, c.secondNotification);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DestroyedDuringNotification,
    ::testing::Values(MidNotificationCase{"ItselfFirst", 0, 0, {"a", "b", "c"}, {"b", "c"}},
                      MidNotificationCase{"ItselfLast", 2, 2, {"a", "b", "c"}, {"a", "b"}},
                      MidNotificationCase{"ALaterOne", 0, 1, {"a", "c"}, {"a", "c"}},
                      MidNotificationCase{"AnEarlierOne", 2, 0, {"a", "b", "c"}, {"b", "c"}}),
    [](const ::testing::TestParamInfo<MidNotificationCase>& info) { return info.param.name; });

TEST_F(Listener, AListenerMadeDuringANotificationHearsFromTheNextOne) {
    std::optional<ofEventListener> late;
    ofEventListener maker(event, [&](ofEventArgs&) {
        journal.push_back("maker");
        if (!late) late.emplace(event, note("late"));
    });
    notify();
    notify();
    EXPECT_EQ(journal, (std::vector<std::string>{"maker", "maker", "late"}));
}

TEST_F(Listener, AThrowingHandlerStopsTheNotificationAndStaysRegistered) {
    int throws = 0;
    ofEventListener thrower(event, [&](ofEventArgs&) {
        journal.push_back("thrower");
        if (throws++ == 0) throw std::runtime_error("handler failed");
    });
    ofEventListener after(event, note("after"));
    EXPECT_THROW(notify(), std::runtime_error);
    notify();
    EXPECT_EQ(journal, (std::vector<std::string>{"thrower", "thrower", "after"}));
}

TEST_F(Listener, AHandlerMayReNotifyItsOwnEvent) {
    int depth = 0;
    ofEventListener echo(event, [&](ofEventArgs& args) {
        journal.push_back("echo");
        if (++depth < 3) event.notify(nullptr, args);
    });
    notify();
    EXPECT_EQ(journal, (std::vector<std::string>{"echo", "echo", "echo"}));
}

// ---- At the end of the process -------------------------------------------------------------

// Registered before any static initialiser (priority constructors run first), so it runs after
// every static object has been destroyed, the hub included.
ofEventListener* destroyedLast = nullptr;

void destroyAfterTheHub() {
    if (!destroyedLast) return;
    fprintf(stderr, "hub exists: %d\n", ofCoreEventsExist() ? 1 : 0);
    delete destroyedLast;  // must not touch the destroyed hub
    fprintf(stderr, "destroyed after the hub\n");
}

__attribute__((constructor(101))) void registerBeforeStaticInitialisation() {
    atexit(destroyAfterTheHub);
}

TEST(ListenerAtExit, AListenerOutlivingTheHubDoesNothingWhenDestroyed) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_TRUE(ofCoreEventsExist());
    EXPECT_EXIT(
        {
            destroyedLast = new ofEventListener(ofEvents.draw, [](ofEventArgs&) {});
            exit(0);
        },
        ::testing::ExitedWithCode(0), ::testing::Eq("hub exists: 0\ndestroyed after the hub\n"));
}

}  // namespace
