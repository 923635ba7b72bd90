/*
 * Builds a list of Flash actions by method calls or by compiling script text. Each call puts an
 * action at the end of the current list and returns it, so the caller can fill in or link it
 * further; pushes may instead extend the last push. The list is either the script's own or one
 * lent by other code, and the calls work the same on both. Compiling goes through the movie's
 * compile context, whose compiler gets this object to add its actions to.
 */
#include "swf/FlashActionScript.h"

#include "swf/BaseCompileContext.h"
#include "swf/ControlTags.h"
#include "swf/FlashMovie.h"

// With a list given, the script only points to it, so that list must outlive the script. Without
// one it creates and owns a list.
TFlashActionScript::TFlashActionScript(TFlashMovie* Owner, TSWFActionList* List) : TFlashObject(Owner) {
    if (List) {
        FActions = List;
    } else {
        FOwned = std::make_unique<TSWFActionList>();
        FActions = FOwned.get();
    }
}

// Neither copies nor frees anything. The script's own list is kept while a lent one is in use, so
// nullptr can switch back to it.
void TFlashActionScript::SetActionList(TSWFActionList* List) { FActions = List ? List : FOwned.get(); }

void TFlashActionScript::Assign(const TBasedSWFObject& Source) {
    auto& s = SourceAs<TFlashActionScript>(Source);
    // When the source owns its list and this script has none of its own, it gets one here, so the
    // copy does not go into the lent list. In the other cases the copy goes to the list in use.
    if (s.OwnsList() && !FOwned) {
        FOwned = std::make_unique<TSWFActionList>();
        FActions = FOwned.get();
    }
    CopyActionList(s.Actions(), *FActions);
}

void TFlashActionScript::WriteToStream(TBitsEngine& BE) {
    // A temporary tag around the same list supplies the tag format, so the script needs no writing
    // code of its own.
    TSWFDoAction tag(FActions);
    tag.WriteToStream(BE);
}

// Defines one method for an action without parameters. The name serves twice: Play gives the
// method Play() and the class TSWFActionPlay. A new entry needs both the class and a declaration
// in the header.
#define SWF_EMITTER(N) \
    TSWFAction* TFlashActionScript::N() { return Append<TSWFAction##N>(); }
SWF_EMITTER(NextFrame)
SWF_EMITTER(PreviousFrame)
SWF_EMITTER(Play)
SWF_EMITTER(Stop)
SWF_EMITTER(StopSounds)
SWF_EMITTER(Add)
SWF_EMITTER(Subtract)
SWF_EMITTER(Multiply)
SWF_EMITTER(Divide)
SWF_EMITTER(Equals)
SWF_EMITTER(Less)
SWF_EMITTER(And)
SWF_EMITTER(Or)
SWF_EMITTER(Not)
SWF_EMITTER(StringEquals)
SWF_EMITTER(StringLength)
SWF_EMITTER(StringExtract)
SWF_EMITTER(Pop)
SWF_EMITTER(ToInteger)
SWF_EMITTER(GetVariable)
SWF_EMITTER(SetVariable)
SWF_EMITTER(SetTarget2)
SWF_EMITTER(StringAdd)
SWF_EMITTER(GetProperty)
SWF_EMITTER(SetProperty)
SWF_EMITTER(CloneSprite)
SWF_EMITTER(RemoveSprite)
SWF_EMITTER(StartDrag)
SWF_EMITTER(EndDrag)
SWF_EMITTER(StringLess)
SWF_EMITTER(RandomNumber)
SWF_EMITTER(MBStringLength)
SWF_EMITTER(CharToAscii)
SWF_EMITTER(AsciiToChar)
SWF_EMITTER(GetTime)
SWF_EMITTER(MBCharToAscii)
SWF_EMITTER(MBAsciiToChar)
SWF_EMITTER(Call)
SWF_EMITTER(Delete)
SWF_EMITTER(Delete2)
SWF_EMITTER(DefineLocal)
SWF_EMITTER(CallFunction)
SWF_EMITTER(Return)
SWF_EMITTER(Modulo)
SWF_EMITTER(NewObject)
SWF_EMITTER(DefineLocal2)
SWF_EMITTER(InitArray)
SWF_EMITTER(InitObject)
SWF_EMITTER(TypeOf)
SWF_EMITTER(Add2)
SWF_EMITTER(Less2)
SWF_EMITTER(Equals2)
SWF_EMITTER(ToNumber)
SWF_EMITTER(ToString)
SWF_EMITTER(PushDuplicate)
SWF_EMITTER(StackSwap)
SWF_EMITTER(GetMember)
SWF_EMITTER(SetMember)
SWF_EMITTER(Increment)
SWF_EMITTER(Decrement)
SWF_EMITTER(CallMethod)
SWF_EMITTER(NewMethod)
SWF_EMITTER(BitAnd)
SWF_EMITTER(BitOr)
SWF_EMITTER(BitXor)
SWF_EMITTER(BitLShift)
SWF_EMITTER(BitRShift)
SWF_EMITTER(BitURShift)
SWF_EMITTER(InstanceOf)
SWF_EMITTER(Enumerate2)
SWF_EMITTER(StrictEquals)
SWF_EMITTER(Throw)
SWF_EMITTER(CastOp)
SWF_EMITTER(ImplementsOp)
SWF_EMITTER(Extends)
#undef SWF_EMITTER

TSWFActionGotoFrame* TFlashActionScript::GotoFrame(uint16_t Frame) {
    auto* a = Append<TSWFActionGotoFrame>();
    a->Frame = Frame;
    return a;
}

TSWFActionGetUrl* TFlashActionScript::GetUrl(const std::string& URL, const std::string& Target) {
    auto* a = Append<TSWFActionGetUrl>();
    a->URL = URL;
    a->Target = Target;
    return a;
}

TSWFActionGetUrl* TFlashActionScript::FSCommand(const std::string& Command, const std::string& Argument) {
    // A command travels as a special URL with its argument in the target field: the command quit
    // becomes the URL FSCommand:quit.
    return GetUrl("FSCommand:" + Command, Argument);
}

TSWFActionWaitForFrame* TFlashActionScript::WaitForFrame(uint16_t Frame, uint8_t SkipCount) {
    auto* a = Append<TSWFActionWaitForFrame>();
    a->Frame = Frame;
    a->SkipCount = SkipCount;
    return a;
}

// Unlike GetUrl, takes no address or target here; in the SWF format this action pops both from the
// stack, so they must be pushed before it.
TSWFActionGetURL2* TFlashActionScript::GetURL2(bool LoadTarget, bool LoadVariables, uint8_t Method) {
    auto* a = Append<TSWFActionGetURL2>();
    a->LoadTargetFlag = LoadTarget;
    a->LoadVariablesFlag = LoadVariables;
    a->SendVarsMethod = Method;
    return a;
}

TSWFActionGotoFrame2* TFlashActionScript::GotoFrame2(bool Play, uint16_t SceneBias) {
    auto* a = Append<TSWFActionGotoFrame2>();
    a->PlayFlag = Play;
    a->SceneBias = SceneBias;
    // The flag follows from the value, so a bias of 0 is stored as no bias.
    a->SceneBiasFlag = SceneBias != 0;
    return a;
}

TSWFActionJump* TFlashActionScript::Jump() { return Append<TSWFActionJump>(); }
TSWFActionIf* TFlashActionScript::If() { return Append<TSWFActionIf>(); }

// Lets consecutive pushes share one action, which saves an action header for each value. The
// returned action may therefore already hold values from earlier calls.
TSWFActionPush* TFlashActionScript::PushTarget() {
    // The cast accepts classes derived from the push action as well, so the code is compared too.
    // If the cast gives null, a new action is started.
    if (auto* last = dynamic_cast<TSWFActionPush*>(FActions->Last()); last && last->ActionCode == 0x96) return last;
    return Append<TSWFActionPush>();
}

TSWFActionPush* TFlashActionScript::Push(const std::vector<TPushValue>& Values, const std::vector<uint8_t>& Types) {
    TSWFActionPush* p = PushTarget();
    for (size_t i = 0; i < Values.size(); ++i) {
        // The position comes from AddValue and not from i, because the action may be a reused one:
        // with two values already in it, the first new one is not at 0.
        size_t at = p->AddValue(Values[i]);
        // Types may be shorter than Values; the remaining values keep the type AddValue gave them.
        // With no values at all, the call can still leave an empty push action behind.
        if (i < Types.size()) p->SetValueType(at, Types[i]);
    }
    return p;
}

TSWFActionPush* TFlashActionScript::PushValue(const TPushValue& Value, uint8_t Type) { return Push({Value}, {Type}); }

TSWFActionPush* TFlashActionScript::PushConstant(uint16_t Index) {
    TSWFActionPush* p = PushTarget();
    size_t at = p->AddValue(static_cast<int64_t>(Index));
    // An index that fits in one byte gets type 8, a larger one type 9: 255 gives 8 and 256 gives
    // 9. The index refers to a constant pool, which must be in effect when the push runs.
    p->SetValueType(at, Index < 256 ? 8 : 9);
    return p;
}

TSWFActionStoreRegister* TFlashActionScript::StoreRegister(uint8_t Register) {
    auto* a = Append<TSWFActionStoreRegister>();
    a->RegisterNumber = Register;
    return a;
}

TSWFActionConstantPool* TFlashActionScript::ConstantPool(const std::vector<std::string>& Strings) {
    auto* a = Append<TSWFActionConstantPool>();
    a->ConstantPool = Strings;
    return a;
}

TSWFActionDefineFunction* TFlashActionScript::DefineFunction(const std::string& Name,
                                                             const std::vector<std::string>& Params) {
    auto* a = Append<TSWFActionDefineFunction>();
    a->FunctionName = Name;
    a->Params = Params;
    return a;
}

TSWFActionWith* TFlashActionScript::With() { return Append<TSWFActionWith>(); }

TSWFActionDefineFunction2* TFlashActionScript::DefineFunction2(const std::string& Name,
                                                               const std::vector<std::string>& Params,
                                                               uint8_t RegisterCount) {
    auto* a = Append<TSWFActionDefineFunction2>();
    a->FunctionName = Name;
    // Register 0 means that the parameter is passed as a named variable. For a register parameter,
    // the caller changes the returned action.
    for (auto& p : Params) a->AddParam(p, 0);
    a->RegisterCount = RegisterCount;
    return a;
}

TSWFActionTry* TFlashActionScript::Try() { return Append<TSWFActionTry>(); }

TSWFOffsetMarker* TFlashActionScript::SetMarker(TSWFOffsetMarker* Marker, bool BeforeBranch) {
    // The flag is set before the marker is placed. Without a marker there is nothing to set it on,
    // so BeforeBranch is ignored and the caller works with the marker PlaceMarker returns.
    if (Marker) Marker->isBeforeBranch = BeforeBranch;
    return FActions->PlaceMarker(Marker);
}

bool TFlashActionScript::CompileStrings(const std::vector<std::string>& Lines) {
    std::string text;
    // Each line gets its line break back, the last one too, so tokens of neighbouring lines do not
    // run together and the compiler can count lines.
    for (auto& l : Lines) text += l + "\n";
    return CompileText(text);
}

bool TFlashActionScript::CompileText(const std::string& Text) {
    TMemoryStream s(std::vector<uint8_t>(Text.begin(), Text.end()));
    return CompileStream(s);
}

// Compiles from the start of the stream, wherever its position was, and reports failure through
// the result and the movie's message stream. Actions the compiler added before an error are not
// removed here.
bool TFlashActionScript::CompileStream(TStream& Source) {
    Source.SetPosition(0);
    try {
        if (!FOwner) throw ESWFError("The script belongs to no movie");
        TBaseCompileContext& context = FOwner->CompileContext();
        // The compiler is a callable that has to be set in the context beforehand; without it no
        // script can be compiled.
        if (!context.ScriptCompiler) throw ESWFError("The movie's compile context cannot compile scripts");
        context.ScriptCompiler(Source, *this);
        return true;
    } catch (const ETovarelError& e) {
        // Without a movie there is no message stream, and the false result is the only sign of the
        // error.
        if (FOwner) {
            TMemoryStream& m = FOwner->MessageStream();
            std::string msg = e.what();
            // Moves to the end first, so that messages from earlier scripts are kept.
            m.SetPosition(m.Size());
            m.Write(msg.data(), msg.size());
        }
        return false;
    }
}
