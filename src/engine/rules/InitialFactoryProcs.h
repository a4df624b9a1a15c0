#pragma once
// Fix-ups run over the whole memory at start-up and at power-on reset.

#include <cstdint>

class CElement;

void mem_InitialProc(CElement** elements);
void mem_FactoryProc(CElement** elements);

// The factory steps, in the order mem_FactoryProc runs them.
void WK370HostFactoryProc(CElement** el);
void WK370SetupFactoryProc(CElement** el);
void BackupInputPanFactoryProc(CElement** el);
void BackupKeySelectFactoryProc(CElement** el);
void BackupLibraryFactoryProc(CElement** el);
void NavigationSelFactoryProc(CElement** el);
void PasteFilterFactoryProc(CElement** el);
void PortNameFactoryProc(CElement** el);
void PrefByteFactoryProc(CElement** el);
void PrefFactoryProc(CElement** el);
void SetupWK370FactoryProc(CElement** el);
void SetupBrightnessFactoryProc(CElement** el);
void SetupDCAAssignFactoryProc(CElement** el);
void SetupDIOCascadeIOFactProc(CElement** el);
void SurrBusAssignFactoryProc(CElement** el);
void TouchPanelFactoryProc(CElement** el);
void UdefFuncFactoryProc(CElement** el);
void BackupBatteryFactoryProc(CElement** el);

// The initial steps, in the order mem_InitialProc runs them.
void WK370HostInitialProc(CElement** el);
void WK370InitialProc(CElement** el);
void ActiveMatrixOnInitialProc(CElement** el);
void ActiveMixOnInitialProc(CElement** el);
void ActiveStereoOnInitialProc(CElement** el);
void BackupKeySelectInitialProc(CElement** el);
void BackupLibraryInitialProc(CElement** el);
void DCAFaderInitialProc(CElement** el);
void IndicatorInitialProc(CElement** el);
void InputFaderInitialProc(CElement** el);
void InputPanInitialProc(CElement** el);
void LibraryExtraInitialProc(CElement** el);
void LibraryTitleInitialProc(CElement** el);
void LibraryVersionInitialProc(CElement** el);
void MatrixFaderInitialProc(CElement** el);
void MixFaderInitialProc(CElement** el);
void PCCardInitialProc(CElement** el);
void PatchAssignInInitialProc(CElement** el);
void PatchAssignOutInitialProc(CElement** el);
void StereoFaderInitialProc(CElement** el);
void TCEventInitialProc(CElement** el);
void UserNameInitialProc(CElement** el);
void BackupBatteryProc(CElement** el);
void ConsoleInfoInitialProc(CElement** el);

// The active-on state of every channel of `onElement` into `activeElement`.
void BackupInitialProcOn(CElement** el, uint32_t onElement, uint32_t activeElement);
// Every channel and parameter of `source` into `backup` (partner writes, flags 0xB).
void BackupInitialProcCommon(CElement** el, uint32_t source, uint32_t backup);
