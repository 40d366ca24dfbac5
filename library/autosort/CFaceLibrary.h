#pragma once

struct FaceClusteringApi;

// Chooses the face clustering build once per process: the GPU build only when
// an NVIDIA display adapter is present and that build was made with CUDA; it
// is then loaded with dlopen, so a machine without CUDA libraries still starts
// on the linked CPU build.
class CFaceLibrary
{
public:
    // True when a display-class PCI device (class 0x03xxxx) of vendor 0x10de
    // is listed under sysfsDevices.
    static bool hasNvidiaAdapter(const char* sysfsDevices = "/sys/bus/pci/devices");
    // Whether the GPU build of this tree runs its network on CUDA.
    static bool gpuBuildHasCuda();
    // The table of the chosen build: the GPU build when useGpu and it loads,
    // else the CPU build. Never null.
    static const FaceClusteringApi* api(bool useGpu);
};
