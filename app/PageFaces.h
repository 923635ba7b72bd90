#pragma once
// What one page of the main window sees of another: each page is given its siblings' faces when it
// is made, never the window.

class TFlashFrame;
class TObject;
class TPListThumbs;

// The pictures page seen from the movie page: the project list a movie is made from and the
// folder list's pre-read, which waits while the movie is made.
class IProjectPictures {
public:
    virtual ~IProjectPictures() = default;
    virtual TPListThumbs& ProjectThumbs() = 0;
    virtual void SuspendPreReadAndHide() = 0;
    virtual void ResumePreRead() = 0;
};

// The theme page seen from the movie page: the project's movie settings put into a builder, and
// the project made into a user theme.
class IMovieSettings {
public:
    virtual ~IMovieSettings() = default;
    virtual void SetFlashParams(TFlashFrame& frame) = 0;
    virtual void MnMakeTemplateClick(TObject* Sender) = 0;
};
