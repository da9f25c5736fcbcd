"""A class factory: the engine makes one AreaClassifier and calls its input
method for every feature; the object outputs features itself with
self.pyoutput and adds a summary feature when the engine closes it."""

import ruvobjects


class AreaClassifier:
    """Adds each rectangle's area and a size class; reports totals at close."""

    LARGE = 1000.0

    def __init__(self):
        self.count = 0
        self.total_area = 0.0

    def input(self, feature):
        width = feature.getAttribute("width")
        height = feature.getAttribute("height")
        area = float(width) * float(height)
        feature.setAttribute("area", area)
        feature.setAttribute("size_class", "large" if area >= self.LARGE else "small")
        self.count += 1
        self.total_area += area
        self.pyoutput(feature)

    def close(self):
        summary = ruvobjects.RUVFeature()
        summary.setAttribute("name", "summary")
        summary.setAttribute("factory", self.factory_name)
        summary.setAttribute("features_classified", self.count)
        summary.setAttribute("features_passed_along", self.total_features_passed_along())
        summary.setAttribute("area", self.total_area)
        self.pyoutput(summary)
