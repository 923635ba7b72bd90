#pragma once
// A node of the folder tree, for headers that only pass nodes along.
class QTreeWidgetItem;
using TFolderNode = QTreeWidgetItem;
