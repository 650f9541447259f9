#include "corvane_window/event_loop.hpp"

#include "corvane_base/environment.hpp"
#include "corvane_base/numeric.hpp"
#include "corvane_window/qt/event_queue.hpp"
#include "corvane_window/qt/strings.hpp"
#include "corvane_window/qt/toolkit_identity.hpp"

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QApplication>
#include <QTimer>
#include <xcb/xcb.h>

#include <algorithm>
#include <clocale>

namespace corvane::window {
namespace {

using Clock = std::chrono::steady_clock;

// A screen reader asks one question at a time and waits for each answer, which Qt gives on this thread. While one
// is listening, a turn goes on answering for as long as the next question follows within the pause, up to the
// budget, so that it gets more than one answer a frame without holding a frame back for long.
constexpr std::chrono::milliseconds screen_reader_pause{4};
constexpr std::chrono::milliseconds screen_reader_budget{24};

// Qt aborts the program when it finds no display, so we look first.
Result<> check_display() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool connected = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (connected) return {};
    const auto display = environment_variable("DISPLAY");
    return fail(display ? "cannot open the display '" + *display + "'" : "there is no display: DISPLAY is not set");
}

/// The command line that Qt sees. Surfaces are made for X11 windows, so a Wayland desktop is reached through XWayland.
struct QtArguments {
    explicit QtArguments(std::string_view name) : words{std::string(name), "-platform", "xcb"} {
        for (std::string& word : words) pointers.push_back(word.data());
        pointers.push_back(nullptr);
    }

    std::vector<std::string> words;
    std::vector<char*> pointers;
    int count = static_cast<int>(words.size());
};

} // namespace

struct EventLoop::State {
    explicit State(std::string_view name) : arguments(name), application(arguments.count, arguments.pointers.data()) {}

    void take_turn(const std::function<void(const Event&)>& handler) {
        QCoreApplication::processEvents();
        // Also where the bridge came up before the identity could hear of it.
        if (QAccessible::isActive()) identity.stand_in_front();
        answer_screen_readers();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Only what is here now, so that a flood of events cannot keep the frame from being drawn.
        for (std::size_t left = queue->size(); left > 0 && !exiting; --left) handler(*queue->pop());
        if (!exiting && queue->take_redraw_request()) handler(RedrawRequested{});
        if (!exiting) handler(AboutToWait{});
    }

    void answer_screen_readers() {
        if (!QAccessible::isActive()) return;
        const auto end = Clock::now() + screen_reader_budget;
        // Input ends the answering, so that it is not kept from its frame; a wanted redraw does not.
        while (!exiting && queue->size() == 0) {
            const auto start = Clock::now();
            if (start >= end) return;
            alarm.start(static_cast<int>(
                std::min(screen_reader_pause, std::chrono::ceil<std::chrono::milliseconds>(end - start)).count()));
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            alarm.stop();
            // Nothing came within the pause: the screen reader has what it wanted for now.
            if (Clock::now() - start >= screen_reader_pause) return;
        }
    }

    void wait() {
        if (exiting || queue->has_work()) return;
        if (deadline) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
            if (left.count() <= 0) return deadline.reset();
            alarm.start(saturating_cast<int>(left.count()));
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        alarm.stop();
    }

    QtArguments arguments;
    QApplication application;
    QTimer alarm;
    std::shared_ptr<EventQueue> queue = std::make_shared<EventQueue>();
    std::optional<Clock::time_point> deadline;
    bool exiting = false;
    ToolkitIdentity identity;
};

Result<std::unique_ptr<EventLoop>> EventLoop::create(std::string_view application_name) {
    CORVANE_TRY(check_display());
    return std::unique_ptr<EventLoop>(new EventLoop(application_name));
}

EventLoop::EventLoop(std::string_view application_name) : state_(std::make_unique<State>(application_name)) {
    // Qt adopts the user's locale, in which C libraries and Lua would write 0,5 for 0.5.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(to_qt(application_name));
    QApplication::setQuitOnLastWindowClosed(false);
    // QApplication::exec would do this, but we run the loop ourselves.
    QAccessible::setRootObject(&state_->application);
    state_->alarm.setTimerType(Qt::PreciseTimer);
    state_->queue->set_dispatcher(QAbstractEventDispatcher::instance());
}

EventLoop::~EventLoop() { state_->queue->set_dispatcher(nullptr); }

void EventLoop::run(const std::function<void(const Event&)>& handler) {
    state_->exiting = false;
    while (!state_->exiting) {
        state_->take_turn(handler);
        state_->wait();
    }
}

void EventLoop::exit() { state_->exiting = true; }

void EventLoop::wake_at(Clock::time_point deadline) { state_->deadline = deadline; }

EventPoster EventLoop::poster() const { return EventPoster(state_->queue); }

const std::shared_ptr<EventQueue>& EventLoop::queue() const { return state_->queue; }

void EventPoster::post(Posted event) const { queue_->push(event); }

} // namespace corvane::window
