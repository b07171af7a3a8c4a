/*
 * Moves the zoom along a fixed ladder of percentages from 100 to 250, one step at a time or
 * several at once, always landing on a step.
 */
#include <algorithm>
#include <iterator>

#include "reading/reading.h"
#include "toolkit/toolkit.h"

namespace soravel {

namespace {

constexpr int kZoomSteps[] = {100, 110, 125, 150, 175, 200, 250};
constexpr int kLastStep = static_cast<int>(std::size(kZoomSteps)) - 1;

// The step at or just below the zoom.
int currentStep() {
    // For a zoom of 130, upper_bound finds 150 at index 3, so the step is 2 (125); a zoom below
    // 100 gives step 0.
    const auto* above = std::upper_bound(std::begin(kZoomSteps), std::end(kZoomSteps), zoom());
    return std::max(0, static_cast<int>(above - std::begin(kZoomSteps)) - 1);
}

}  // namespace

bool isZoomStep(int percent) {
    return std::find(std::begin(kZoomSteps), std::end(kZoomSteps), percent) != std::end(kZoomSteps);
}

void zoomBy(int steps) {
    // The target is clamped, so zoomBy(5) from 200 (step 5) asks for step 10 and stops at 6, which
    // is 250.
    setZoom(kZoomSteps[std::clamp(currentStep() + steps, 0, kLastStep)]);
}

void zoomIn() {
    zoomBy(1);
}

void zoomOut() {
    zoomBy(-1);
}

void zoomToNormal() {
    setZoom(kZoomSteps[0]);
}

}  // namespace soravel
