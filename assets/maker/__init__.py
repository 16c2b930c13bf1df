# SPDX-License-Identifier: GPL-3.0-or-later
"""The parts of make_assets.py, one module a subject; draw holds what they share."""


