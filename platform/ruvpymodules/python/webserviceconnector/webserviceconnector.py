"""Web-service connections: the exception they raise."""


class WSCException(Exception):
    """A failed web-service call.

    message             -- readable text (may be empty when a number is given)
    details             -- further text
    message_number      -- a numbered engine message (0 for none)
    message_parameters  -- the parameters of that message
    """

    def __init__(self, message="", details="", message_number=0, message_parameters=None):
        super().__init__(message)
        self.message = message
        self.details = details
        self.message_number = message_number
        self.message_parameters = list(message_parameters or [])
