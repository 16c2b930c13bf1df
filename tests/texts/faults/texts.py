# SPDX-License-Identifier: GPL-3.0-or-later
# Two marked texts, the sources of the fixture catalogues beside this file.
print(_('Nová hra'))
print(N_('Konec'))
