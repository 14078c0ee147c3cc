/*
 * Maps each resizable control to Follow flags and moves a least-size place by how much the client
 * area grew. FollowWithin strips the moves a parent already makes, so a control inside a moving
 * group is not shifted twice.
 */
#include "window/main_layout.h"

namespace zondar::window::layout {

int FollowOf(Control control) {
    switch (control) {
        case Control::Splash:
            return kCentred;
        case Control::Links:
        case Control::SelectButton:
            return kRight;
        case Control::Translating:
            return kWider;
        case Control::FilesGroup:
        case Control::FilesList:
            return kWider | kTaller;
        case Control::OutputGroup:
        case Control::OutputBox:
            return kDown | kWider;
        case Control::ChangeButton:
        case Control::TranslateButton:
        case Control::CloseButton:
            return kDown | kRight;
        case Control::BelowOutput:
        case Control::HelpButton:
        case Control::AboutButton:
            return kDown;
    }
    return kStays;
}

// Example: kDown|kWider inside a parent with kDown|kWider leaves kWider, since growth flags never
// carry over from a parent.
int FollowWithin(int follow, int parent) { return follow & ~(parent & (kRight | kDown)); }

Place Followed(const Place& place, int follow, int dx, int dy) {
    Place followed = place;
    if (follow & kRight) followed.Left += dx;
    if (follow & kDown) followed.Top += dy;
    if (follow & kWider) followed.Width += dx;
    if (follow & kTaller) followed.Height += dy;
    // Integer halving: dx of 7 moves Left by 3.
    if (follow & kCentred) {
        followed.Left += dx / 2;
        followed.Top += dy / 2;
    }
    return followed;
}

}  // namespace zondar::window::layout
