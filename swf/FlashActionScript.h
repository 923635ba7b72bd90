#pragma once
#include <memory>
#include <string>
#include <vector>

#include "swf/ActionRecords.h"
#include "swf/FlashObjects.h"

// Appends actions to one action list: one emitter per action, labels, merged pushes, compiling.
class TFlashActionScript : public TFlashObject {
public:
    // With a list the script appends to it and does not own it; without, it owns a list of its own.
    explicit TFlashActionScript(TFlashMovie* Owner, TSWFActionList* List = nullptr);

    TSWFActionList& Actions() { return *FActions; }
    const TSWFActionList& Actions() const { return *FActions; }
    bool OwnsList() const { return FOwned != nullptr; }
    // Points the script at another list, never freed here.
    void SetActionList(TSWFActionList* List);
    TSWFAction* ActionAt(size_t Index) const { return FActions->Action(Index); }

    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override { return FActions->MinVersion(); }
    void WriteToStream(TBitsEngine& BE) override;

    // version 3
    TSWFAction* NextFrame();
    TSWFAction* PreviousFrame();
    TSWFAction* Play();
    TSWFAction* Stop();
    TSWFAction* StopSounds();
    TSWFActionGotoFrame* GotoFrame(uint16_t Frame);
    TSWFActionGetUrl* GetUrl(const std::string& URL, const std::string& Target);
    TSWFActionGetUrl* FSCommand(const std::string& Command, const std::string& Argument);
    TSWFActionWaitForFrame* WaitForFrame(uint16_t Frame, uint8_t SkipCount);
    // version 4
    TSWFAction* Add();
    TSWFAction* Subtract();
    TSWFAction* Multiply();
    TSWFAction* Divide();
    TSWFAction* Equals();
    TSWFAction* Less();
    TSWFAction* And();
    TSWFAction* Or();
    TSWFAction* Not();
    TSWFAction* StringEquals();
    TSWFAction* StringLength();
    TSWFAction* StringExtract();
    TSWFAction* Pop();
    TSWFAction* ToInteger();
    TSWFAction* GetVariable();
    TSWFAction* SetVariable();
    TSWFAction* SetTarget2();
    TSWFAction* StringAdd();
    TSWFAction* GetProperty();
    TSWFAction* SetProperty();
    TSWFAction* CloneSprite();
    TSWFAction* RemoveSprite();
    TSWFAction* StartDrag();
    TSWFAction* EndDrag();
    TSWFAction* StringLess();
    TSWFAction* RandomNumber();
    TSWFAction* MBStringLength();
    TSWFAction* CharToAscii();
    TSWFAction* AsciiToChar();
    TSWFAction* GetTime();
    TSWFAction* MBCharToAscii();
    TSWFAction* MBAsciiToChar();
    TSWFAction* Call();
    TSWFActionGetURL2* GetURL2(bool LoadTarget, bool LoadVariables, uint8_t Method);
    TSWFActionGotoFrame2* GotoFrame2(bool Play, uint16_t SceneBias);
    TSWFActionJump* Jump();
    TSWFActionIf* If();
    // Values go into a Push that ends the list, else a new one; type 10 keeps the automatic type.
    TSWFActionPush* Push(const std::vector<TPushValue>& Values, const std::vector<uint8_t>& Types = {});
    TSWFActionPush* PushValue(const TPushValue& Value, uint8_t Type = TSWFActionPush::kKeepType);
    // version 5
    TSWFAction* Delete();
    TSWFAction* Delete2();
    TSWFAction* DefineLocal();
    TSWFAction* CallFunction();
    TSWFAction* Return();
    TSWFAction* Modulo();
    TSWFAction* NewObject();
    TSWFAction* DefineLocal2();
    TSWFAction* InitArray();
    TSWFAction* InitObject();
    TSWFAction* TypeOf();
    TSWFAction* Add2();
    TSWFAction* Less2();
    TSWFAction* Equals2();
    TSWFAction* ToNumber();
    TSWFAction* ToString();
    TSWFAction* PushDuplicate();
    TSWFAction* StackSwap();
    TSWFAction* GetMember();
    TSWFAction* SetMember();
    TSWFAction* Increment();
    TSWFAction* Decrement();
    TSWFAction* CallMethod();
    TSWFAction* NewMethod();
    TSWFAction* BitAnd();
    TSWFAction* BitOr();
    TSWFAction* BitXor();
    TSWFAction* BitLShift();
    TSWFAction* BitRShift();
    TSWFAction* BitURShift();
    TSWFActionStoreRegister* StoreRegister(uint8_t Register);
    TSWFActionConstantPool* ConstantPool(const std::vector<std::string>& Strings);
    TSWFActionDefineFunction* DefineFunction(const std::string& Name, const std::vector<std::string>& Params);
    TSWFActionWith* With();
    TSWFActionPush* PushConstant(uint16_t Index);
    // version 6
    TSWFAction* InstanceOf();
    TSWFAction* Enumerate2();
    TSWFAction* StrictEquals();
    // version 7
    TSWFAction* Throw();
    TSWFAction* CastOp();
    TSWFAction* ImplementsOp();
    TSWFAction* Extends();
    TSWFActionDefineFunction2* DefineFunction2(const std::string& Name, const std::vector<std::string>& Params,
                                               uint8_t RegisterCount);
    TSWFActionTry* Try();

    // Appends Marker (an action's end or branch marker); nullptr appends a new backward marker.
    TSWFOffsetMarker* SetMarker(TSWFOffsetMarker* Marker = nullptr, bool BeforeBranch = false);

    // Compiling through the movie's compile context; false with the message in the movie's message stream.
    bool CompileStrings(const std::vector<std::string>& Lines);
    bool CompileText(const std::string& Text);
    bool CompileStream(TStream& Source);

private:
    template <class T>
    T* Append() {
        return FActions->Add<T>();
    }
    TSWFActionPush* PushTarget();
    std::unique_ptr<TSWFActionList> FOwned;
    TSWFActionList* FActions;
};
