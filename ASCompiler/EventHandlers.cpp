/*
 * Chooses where an event handler's code goes: it adds a condition list to the current button, or a
 * clip action record to the current placed object, and returns it for TProgramNode::Generate to
 * fill. The target comes from the current unit, so that unit must be set beforehand.
 */
#include "ASCompiler/EventHandlers.h"

#include "ASCompiler/CompileContext.h"
#include "ASCompiler/CompileErrors.h"
#include "ASCompiler/Declarations.h"
#include "swf/ButtonTags.h"
#include "swf/FlashButton.h"
#include "swf/FlashPlaceObject.h"

#include <string>

TSWFActionList& SelectEventTarget(TCompileContext& ctx, const TProgramNode& handler) {
    TFlashButton* button = ctx.CurrentButton();
    TFlashPlaceObject* placed = ctx.CurrentPlaceObject();
    // A key-press handler, kind 2, fits either target, so for it only the last test counts.
    if ((handler.HandlerKind == 0 && !button) || (handler.HandlerKind == 1 && !placed) || (!button && !placed))
        throw EActionCompileError("Invalid event handler type in line " + std::to_string(handler.HandlerPos.Line));
    // A key-press handler handles its key alone.
    const int key = handler.HandlerKind == 2 ? KeyCode(handler.KeyName) : 0;
    if (button) {
        // The condition record keeps seven bits for the key.
        if (key > 127)
            throw EActionCompileError("Key " + handler.KeyName + " has no button key code, line " +
                                      std::to_string(handler.HandlerPos.Line));
        TSWFButtonCondAction* list = button->AddCondAction(handler.HandlerKind == 0 ? handler.ButtonEvents : 0);
        if (!list)
            throw EActionCompileError("Event handlers need a DefineButton2 button, line " +
                                      std::to_string(handler.HandlerPos.Line));
        list->KeyCode = static_cast<uint8_t>(key);
        return *list;
    }
    // A key-press handler is added with an empty event mask and gets its key from SetKeyCode.
    TSWFClipActionRecord* record = placed->AddClipAction(handler.HandlerKind == 1 ? handler.ClipEvents : 0);
    if (handler.HandlerKind == 2) record->SetKeyCode(static_cast<uint8_t>(key));
    return *record;
}
