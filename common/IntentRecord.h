// Replacing several record files together so that a crash at any moment
// leaves all of them old or all of them new.
//
// The new files are written and synced as temporaries first; then a small
// intent record naming each temporary and its target is written and synced in
// the same folder; then come the renames, a flush of the folder, and the
// removal of the record. Recovery, run before the files are next read, rolls a
// complete record forward (the renames still missing are done) and removes an
// incomplete one, whose temporaries have not replaced anything yet.
#pragma once

#include "common/RecordFile.h"

#include <initializer_list>
#include <string>
#include <vector>

// Replaces the targets of `writers` (all in the folder of `intentPath`)
// together. A failure before the record is complete leaves every target as it
// was and removes the temporaries; a failure after it leaves the record for
// recovery to finish.
void CommitTogether(const std::string& intentPath, std::initializer_list<RecordWriter*> writers);

// Finishes or undoes what the record at `intentPath` left, for targets among
// `targets` only (bare file names in the record's folder); nothing to do when
// there is no record. Throws EInOutError when a rename or the flush fails; the
// record then stays for the next try.
void RecoverTogether(const std::string& intentPath, const std::vector<std::string>& targets);

// Removes the temporaries that writers killed on the way left in `folder`:
// regular files with the mark of a temporary (common/RecordFile.h) of a
// target in `targets`; when `targets` is empty, those of any name, in the
// folder and in the folders directly inside it. A player's file of any other
// name stays. Only for when no writer of ours is at work in the folder (hold
// its FolderChangeLock). Returns how many.
int RemoveStrayTemporaries(const std::string& folder, const std::vector<std::string>& targets = {});

// For tests: called with the name of each step of CommitTogether as it is
// reached, so that a child process can die exactly there.
using CommitStepHook = void (*)(const char* step);
void SetCommitStepHook(CommitStepHook hook);
