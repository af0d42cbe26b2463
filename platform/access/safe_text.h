#pragma once

class QString;

// The toolkit's own text interfaces trust the offsets an assistive technology sends: some
// calls never return (the word at the end of a line edit), some leave a caret where the next
// key crashes, some allocate gigabytes, and read-only boxes take edits. Text controls get
// interfaces of ours instead, which present the same text, caret, selection and states and
// clamp or refuse whatever lies outside the text. Call before the first text control of a
// window is made, once the application exists; calls after the first do nothing.
void guardTextControls();

// A line edit that lets an assistive technology insert only what its own rule admits, as it
// does with typed text. Whatever is admitted still obeys the line edit's maximum length.
class AssistiveEntryRule
{
public:
    // The part of inserted that goes into the box.
    virtual QString admitted(const QString &inserted) const = 0;

protected:
    ~AssistiveEntryRule() = default;
};
