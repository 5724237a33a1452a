#pragma once

#include <QtGlobal>

// The core is a shared library (a DLL on Windows). Its QObject classes are
// marked so that programs and modules that use them import them: on
// Windows a signal's address taken outside the DLL is otherwise that of a
// stub, which Qt's connect() and QSignalSpy do not recognise as the signal.
#ifdef TARNWICK_CORE_LIBRARY
#define TARNWICK_CORE_EXPORT Q_DECL_EXPORT
#else
#define TARNWICK_CORE_EXPORT Q_DECL_IMPORT
#endif
