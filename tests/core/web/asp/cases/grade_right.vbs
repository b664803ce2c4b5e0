' POST: every answer right, on a page that does not mail.
Sub CaseRequest()
    SubmitExam "Ann Lee", "A", "C", "ABD"
End Sub

Sub CaseChecks()
    HostCheck "thanks by name", HostShows("<p>Thank you, Ann Lee.</p>")
    HostCheck "score", HostShows("Your score: 3 of 3 correct (100.0%).")
    HostCheck "nothing missed", Not HostShows("answered incorrectly")
    HostCheck "recorded", Not HostShows("could not be recorded")
    HostCheck "one row written", HostWrites = 1
    HostCheck "written under the lock", HostUnlockedWrites = 0 And Application.LockCount >= 1
    HostCheck "lock released", Application.Balanced
    HostCheck "no mail when not chosen", HostMailAttempts = 0
End Sub
