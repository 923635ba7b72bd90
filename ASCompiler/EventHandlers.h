#pragma once
// The action lists that on() and onClipEvent() handlers compile into.
class TCompileContext;
class TProgramNode;
class TSWFActionList;

// A new condition list of the unit's button or a new clip action record of its placed object,
// chosen by the handler's kind; a handler that does not fit the target is an error.
TSWFActionList& SelectEventTarget(TCompileContext& ctx, const TProgramNode& handler);
