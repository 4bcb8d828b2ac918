# Precompiled headers for the Qt layers, every test binary and the tools: the Qt and
# standard headers most of their files include, parsed once per target rather
# than once per file. Parsing Qt's widget headers is most of the compile time
# of a small widget file. A file must still include what it uses: build with
# -DTOLM_PCH=OFF to check.
option(TOLM_PCH "Precompile the common Qt and standard headers" ON)

set(TOLM_PCH_CORE
  <algorithm> <array> <functional> <memory> <optional> <string> <string_view> <utility> <vector>
  <QObject> <QString> <QStringList> <QPointer> <QTimer>)
set(TOLM_PCH_WIDGETS ${TOLM_PCH_CORE}
  <cmath>
  <QColor> <QEvent> <QFont> <QFontMetricsF> <QKeyEvent> <QMouseEvent> <QPainter> <QPainterPath>
  <QAbstractButton> <QApplication> <QBoxLayout> <QLabel> <QMenu> <QScrollArea> <QWidget>)
set(TOLM_PCH_TESTS ${TOLM_PCH_WIDGETS} <gtest/gtest.h> <QSignalSpy> <QTest>)
# The engine and services tests: GoogleTest and the standard library, no Qt.
set(TOLM_PCH_PLAIN_TESTS <algorithm> <functional> <memory> <string> <string_view> <vector> <gtest/gtest.h>)

# kind: CORE (Qt Core only), WIDGETS, TESTS or PLAIN_TESTS.
function(tolm_precompile target kind)
  if(TOLM_PCH)
    target_precompile_headers(${target} PRIVATE ${TOLM_PCH_${kind}})
  endif()
endfunction()
