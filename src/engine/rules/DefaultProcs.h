/*
 * Declares the functions that gDefaultProcTable points to and the offset that
 * CompStartOffsetDefaultProc returns for the scene library. One macro writes out the common
 * signature and is undefined again after the last declaration.
 */
#pragma once
// Computed defaults of parameters: the members of gDefaultProcTable.

#include "ProcTypes.h"

// A definition with other parameter types would be a separate overload, and the declared function
// would then be missing at link time. A change here must therefore be made in the definitions and
// in DefaultProc too.
#define K9_DEFAULT_PROC(name)                                                                                \
    int32_t name(CElement** elements, CLibraryBase** libraries, uint32_t element, uint32_t param,            \
                 uint32_t channel)

// The order of these declarations is free; the index of a function is set by its place in the
// table alone.
K9_DEFAULT_PROC(CascadeInPortSelDefaultProc);
K9_DEFAULT_PROC(CompStartOffsetDefaultProc);
K9_DEFAULT_PROC(DynaDefaultProc);
K9_DEFAULT_PROC(EffParamDefaultProc);
K9_DEFAULT_PROC(EffTitleDefaultProc);
K9_DEFAULT_PROC(EffTypeDefaultProc);
K9_DEFAULT_PROC(IconInputChannelDefaultProc);
K9_DEFAULT_PROC(IconMixChannelDefaultProc);
K9_DEFAULT_PROC(LibNumDefaultProc);
K9_DEFAULT_PROC(MIDIMessageDefaultProc);
K9_DEFAULT_PROC(NameInputChannelDefaultProc);
K9_DEFAULT_PROC(NameMatrixModuleDefaultProc);
K9_DEFAULT_PROC(NameMixModuleDefaultProc);
K9_DEFAULT_PROC(NameStereoOutModuleDefaultProc);
K9_DEFAULT_PROC(RackMountDefaultProc);
K9_DEFAULT_PROC(SetupWK370DefaultProc);
K9_DEFAULT_PROC(ToMatrixOnDefaultProc);
K9_DEFAULT_PROC(ToMixOnDefaultProc);
K9_DEFAULT_PROC(UndoNumDefaultProc);

#undef K9_DEFAULT_PROC

// The compressed-data start offset of the scene library's header channel.
constexpr int32_t kSceneCompressStartOffset = 551;
