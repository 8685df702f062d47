/*
 * Keeps one record per output, and one for the window, and decides from them which surfaces draw.
 * configure makes a view eligible, dueToDraw picks it while its last drawn state differs from the
 * current one, presented holds it back, and frameDone frees it again. Events for an unknown name
 * change nothing.
 */
#include "wayland/output_set.h"

#include <algorithm>

bool OutputSet::add(std::uint32_t name) {
    if (find(name) != nullptr) return false;
    OutputView view;
    view.name = name;
    outputs.push_back(view);
    return true;
}

bool OutputSet::remove(std::uint32_t name) {
    const auto it = std::find_if(outputs.begin(), outputs.end(),
                                 [name](const OutputView& view) { return view.name == name; });
    if (it == outputs.end()) return false;
    outputs.erase(it);
    return true;
}

void OutputSet::setScale(std::uint32_t name, int scale) {
    if (OutputView* view = lookUp(name)) view->scale = std::max(scale, 1);
}

void OutputSet::setMode(std::uint32_t name, int width, int height) {
    if (OutputView* view = lookUp(name)) {
        view->modeWidth = std::max(width, 0);
        view->modeHeight = std::max(height, 0);
    }
}

void OutputSet::configure(std::uint32_t name, int width, int height) {
    OutputView* view = lookUp(name);
    if (view == nullptr) return;
    const bool modeKnown = view->modeWidth > 0 && view->modeHeight > 0;
    // Each side is chosen on its own. A 2560 x 1440 mode at scale 2 turns a configure of 0 x 0
    // into 1280 x 720. setScale keeps the divisor at 1 or more, and the lower bound keeps a tiny
    // mode from giving 0.
    if (width <= 0) width = modeKnown ? std::max(view->modeWidth / view->scale, 1) : fallbackWidth;
    if (height <= 0)
        height = modeKnown ? std::max(view->modeHeight / view->scale, 1) : fallbackHeight;
    view->width = width;
    view->height = height;
    view->configured = true;
}

std::vector<std::uint32_t> OutputSet::dueToDraw(std::uint64_t state) const {
    // Names are returned rather than pointers, so the caller can update the views while it goes
    // through the list.
    std::vector<std::uint32_t> due;
    for (const OutputView& view : outputs)
        if (view.configured && !view.awaitingFrame && view.drawnState != state)
            due.push_back(view.name);
    return due;
}

void OutputSet::presented(std::uint32_t name, std::uint64_t state) {
    if (OutputView* view = lookUp(name)) {
        view->drawnState = state;
        view->awaitingFrame = true;
    }
}

void OutputSet::frameDone(std::uint32_t name) {
    if (OutputView* view = lookUp(name)) view->awaitingFrame = false;
}

const OutputView* OutputSet::find(std::uint32_t name) const {
    for (const OutputView& view : outputs)
        if (view.name == name) return &view;
    return nullptr;
}

OutputView* OutputSet::lookUp(std::uint32_t name) {
    return const_cast<OutputView*>(static_cast<const OutputSet*>(this)->find(name));
}
