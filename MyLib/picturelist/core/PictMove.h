#pragma once
// Moving the selected records of a document to a drop position.
#include "picturelist/core/PictListTypes.h"

// The selected records are cut out and put before the record at dropIndex, or after the last
// one in reverse order with pastEnd; the groups they left and joined are recounted. A drop onto
// the selection itself goes before the first unselected record after it. Nothing moves without a
// selection or when the selection already forms one block starting there; true when anything
// moved.
bool MoveSelectedPicts(TPicLS& doc, int dropIndex, bool pastEnd);
