#pragma once
// What one page of the main window sees of another: each page is given its siblings' faces when it
// is made, never the window.

class TFlashFrame;
class TPListThumbs;
class TWebView;

// The pictures page seen from the movie page: the project list a movie is made from and the
// folder list's pre-read, which waits while the movie is made.
class IProjectPictures {
public:
    virtual ~IProjectPictures() = default;
    virtual TPListThumbs& ProjectThumbs() = 0;
    virtual void SuspendPreReadAndHide() = 0;
    virtual void ResumePreRead() = 0;
};

// The movie page seen from the theme page: the builder whose movie is stored as a theme, its
// options filled from the project, and the browser view that plays the movie (nullptr before).
class IMovieMaker {
public:
    virtual ~IMovieMaker() = default;
    virtual TFlashFrame& FlashFrame1() = 0;
    virtual void SetFlashParams(TFlashFrame& frame) = 0;
    virtual TWebView* MovieBrowser() const = 0;
};
