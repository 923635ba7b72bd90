#pragma once
// Files dropped on a window and files dragged out of one, as file URLs.
#include <QMimeData>
#include <QWidget>
#include <memory>
#include <string>
#include <functional>
#include <vector>

#include "platform/vcl/Messages.h"

// The local paths of the dropped file URLs, in drop order.
std::vector<std::string> GetDroppedFiles(const QMimeData* data);
// The same for a form's WM_DROPFILES message, with the drop point in the form's client coordinates.
std::vector<std::string> GetDroppedFiles(const TMessage& msg, TPoint& point);

class TDropSourceEx {
public:
    static constexpr int kMaxFiles = 1024;
    std::vector<std::string> DSFileName;  // full paths
    std::function<void(TDropSourceEx* Sender)> OnDropped;
    // The drag data of the files: nullptr for none or more than kMaxFiles, or when one is missing.
    std::unique_ptr<QMimeData> BuildDragData() const;
    // Drags the files from window with copying only; returns when the drag ends, then OnDropped.
    void DoDrag(QWidget* window);
};
