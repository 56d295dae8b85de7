/*
 * Keeps a queue of inputs ordered by frame and writes inputs into the world's input state.
 * Scheduled entries wait in the queue until TakeDue hands them out, and come back through Apply;
 * the window's input comes through Live, which can be held back. Apply and Live both end in Write,
 * which changes the state first and then tells the recorders. StateAsInputs goes the other way and
 * turns the present state into inputs.
 */
#include "engine/platform/InputFeed.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Gamepad.h"

namespace engine {

void InputFeed::Schedule(ScriptedInput input) {
    // Stable: inputs for the same frame apply in the order given.
    auto at = std::upper_bound(pending_.begin(), pending_.end(), input.frame,
                               [](uint64_t frame, const ScriptedInput& e) { return frame < e.frame; });
    // The queue stays sorted by frame, which TakeDue relies on. With frames 3, 5, 5, 8 queued, a
    // new 5 goes in just before the 8.
    pending_.insert(at, std::move(input));
}

void InputFeed::ScheduleSorted(std::vector<ScriptedInput> sorted) {
    // Both sorted: one merge keeps inputs queued earlier first within a frame.
    std::vector<ScriptedInput> merged;
    merged.reserve(pending_.size() + sorted.size());
    // On a tie std::merge takes from the first range: 3, 5 queued and 3, 4 given become old 3, new
    // 3, 4, 5. `sorted` has to be in frame order already, as nothing here checks it.
    std::merge(std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()),
               std::make_move_iterator(sorted.begin()), std::make_move_iterator(sorted.end()),
               std::back_inserter(merged),
               [](const ScriptedInput& x, const ScriptedInput& y) { return x.frame < y.frame; });
    pending_ = std::move(merged);
}

std::vector<ScriptedInput> InputFeed::TakeDue(uint64_t frame) {
    // Stops at the first later entry: with 4, 6, 9 queued, frame 6 takes 4 and 6. Entries whose
    // frame has already passed come along too instead of being lost.
    auto end = std::find_if(pending_.begin(), pending_.end(),
                            [frame](const ScriptedInput& e) { return e.frame > frame; });
    std::vector<ScriptedInput> due(std::make_move_iterator(pending_.begin()), std::make_move_iterator(end));
    // The contents of these entries were moved out just above, so they have to leave the queue
    // before anything reads it again.
    pending_.erase(pending_.begin(), end);
    return due;
}

void InputFeed::Live(const ScriptedInput& input) {
    // Held input ends here: the recorders do not hear it, and without a listener it is dropped.
    if (held_) {
        if (heldListener_) {
            heldListener_(input);
        }
        return;
    }
    Write(input, /*fromWindow=*/true);
}

void InputFeed::Apply(const ScriptedInput& input) {
    Write(input, /*fromWindow=*/false);
}

void InputFeed::Write(const ScriptedInput& in, bool fromWindow) {
    Input& input = world_.input();
    switch (in.action) {
        case PointerAction::Press:
            // Button 0 is the pointer's own press and its call carries the position. The call for
            // the other buttons takes none, so the pointer is moved first and the press happens at
            // its place.
            if (in.button == 0) {
                input.PointerDown(in.position);
            } else {
                input.PointerMove(in.position);
                input.MouseButtonDown(in.button);
            }
            break;
        case PointerAction::Move:
            input.PointerMove(in.position);
            break;
        case PointerAction::Release:
            if (in.button == 0) {
                input.PointerUp(in.position);
            } else {
                input.PointerMove(in.position);
                input.MouseButtonUp(in.button);
            }
            break;
        case PointerAction::Key:
            input.KeyDown(in.key);
            break;
        case PointerAction::KeyUp:
            input.KeyUp(in.key);
            break;
        case PointerAction::Scroll:
            input.Scroll(in.notches);
            break;
        case PointerAction::PadPress:
            // The pad actions reuse the general fields: `button` holds the pad button's number,
            // for PadAxis the axis's number with its reading in `notches`, and for Pads the count.
            input.PadButtonDown(static_cast<GamepadButton>(in.button));
            break;
        case PointerAction::PadRelease:
            input.PadButtonUp(static_cast<GamepadButton>(in.button));
            break;
        case PointerAction::PadAxis:
            input.PadAxis(static_cast<GamepadAxis>(in.button), in.notches);
            break;
        case PointerAction::Pads:
            input.SetGamepadCount(in.button);
            break;
        case PointerAction::Screen:
            // Neither side goes below 1: a size of 0 by 720 is stored as 1 by 720.
            world_.screen().width = std::max(1, in.size.x);
            world_.screen().height = std::max(1, in.size.y);
            // A window follows a size a script or a replay gave the game.
            if (resizeWindow && !fromWindow) {
                // Gets the stored size, after the lower bound. The window's own Screen inputs skip
                // this, or the window would be asked for the size it has just reported.
                resizeWindow(world_.screen().width, world_.screen().height);
            }
            break;
        case PointerAction::Click:
        case PointerAction::Screenshot:
            break;
    }
    if (!recorders_.empty()) {
        ScriptedInput heard = in;
        // The stamp is the frame in which the input took effect, not the one it was queued for: an
        // entry for frame 10 taken in frame 12 is heard as 12.
        heard.frame = world_.time().frameCount;
        // Copy: a recorder may remove itself.
        auto recorders = recorders_;
        for (auto& [id, fn] : recorders) {
            fn(heard);
        }
    }
}

int InputFeed::AddRecorder(std::function<void(const ScriptedInput&)> recorder) {
    // Ids count up and are not handed out again after a removal, so an old id cannot remove a
    // newer recorder.
    const int id = nextRecorder_++;
    recorders_.emplace_back(id, std::move(recorder));
    return id;
}

void InputFeed::RemoveRecorder(int id) {
    std::erase_if(recorders_, [id](const auto& r) { return r.first == id; });
}

std::vector<ScriptedInput> InputFeed::StateAsInputs() const {
    const Input& input = world_.input();
    std::vector<ScriptedInput> out;
    auto add = [&out](PointerAction action) -> ScriptedInput& {
        out.emplace_back();
        out.back().action = action;
        return out.back();
    };
    add(PointerAction::Screen).size = {world_.screen().width, world_.screen().height};
    // One entry gives both the pointer's place and button 0: a Press when it is down, otherwise a
    // Move to the same point.
    add(input.GetMouseButton(0) ? PointerAction::Press : PointerAction::Move).position =
        input.mousePosition();
    for (int b = 1; b <= 2; ++b) {
        if (input.GetMouseButton(b)) {
            ScriptedInput& press = add(PointerAction::Press);
            press.position = input.mousePosition();
            press.button = b;
        }
    }
    for (const std::string& key : input.heldKeys()) {
        add(PointerAction::Key).key = key;
    }
    // Pad buttons and axes are listed only while at least one pad is counted, and the count goes
    // ahead of them.
    if (input.gamepadCount() > 0) {
        add(PointerAction::Pads).button = input.gamepadCount();
        for (size_t b = 0; b < kGamepadButtons; ++b) {
            if (input.GetPadButton(static_cast<GamepadButton>(b))) {
                add(PointerAction::PadPress).button = static_cast<int>(b);
            }
        }
        for (size_t a = 0; a < kGamepadAxes; ++a) {
            const float value = input.GetPadAxis(static_cast<GamepadAxis>(a));
            // The list is meant to be applied to a state at rest, where an axis reads 0 already,
            // so only axes away from 0 need an entry.
            if (value != 0.0f) {
                ScriptedInput& axis = add(PointerAction::PadAxis);
                axis.button = static_cast<int>(a);
                axis.notches = value;
            }
        }
    }
    return out;
}

void InputFeed::ResetState() {
    world_.input().Reset();
}

}  // namespace engine
