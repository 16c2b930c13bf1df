"""The parts of make_assets.py, one module a subject; draw holds what they share."""


