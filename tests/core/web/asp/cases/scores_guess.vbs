' POST scores as one of a series of password attempts on one worker process: CaseTyped typed
' from the address CaseAddress, CaseSeconds after the first attempt. CaseExpect is "wrong"
' (checked and refused), "locked" (refused without a check) or "shown" (the scores).
Sub CaseRequest()
    HostUseWorker "one"
    HostClock = HostTimeAt(CaseSeconds)
    Request.ServerVariables.Item("REMOTE_ADDR") = CaseAddress
    AskScores CaseTyped
End Sub

Sub CaseChecks()
    Dim wrong, locked, shown
    wrong = HostShows("The password is not correct.")
    locked = HostShows("Too many wrong passwords.  Please wait five minutes before you try again.")
    shown = HostShows("No results have been recorded for this exam yet.")
    HostCheck "password checked and wrong", wrong = (CaseExpect = "wrong")
    HostCheck "refused without a check", locked = (CaseExpect = "locked")
    HostCheck "scores shown", shown = (CaseExpect = "shown")
    HostCheck "asks again unless shown", HostShows("name=""exam_password""") = (CaseExpect <> "shown")
    HostCheck "lock released", Application.Balanced
End Sub
