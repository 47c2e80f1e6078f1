#pragma once
// A page that scripts and tests answer for (the headless backend's): the
// `web finish STATUS` and `web close` commands reach it through this.
namespace eng {

class ScriptedPage {
public:
    virtual ~ScriptedPage() = default;
    // The page finished loading the last address with aStatus; false when no page is open.
    virtual bool Finish(int aStatus) = 0;
    // The player pressed the page's close control; false when no page is open.
    virtual bool RequestClose() = 0;
};

}  // namespace eng
