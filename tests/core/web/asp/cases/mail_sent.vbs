' POST on a page that mails: one message to the author through the page's SMTP server.
Sub CaseRequest()
    SubmitExam "Ann Lee", "A", "C", "ABD"
End Sub

Sub CaseChecks()
    Dim schema, settings
    schema = "http://schemas.microsoft.com/cdo/configuration/"
    HostCheck "score", HostShows("Your score: 3 of 3 correct (100.0%).")
    HostCheck "one row written", HostWrites = 1
    HostCheck "one mail attempted", HostMailAttempts = 1
    HostCheck "one mail sent", HostMailSent = 1
    If HostMailSent = 1 Then
        Set settings = HostLastMail.Configuration.Fields
        HostCheck "by SMTP over the network", settings.Item(schema & "sendusing") = 2
        HostCheck "through the page's server", settings.Item(schema & "smtpserver") = "smtp.example.com"
        HostCheck "port 25", settings.Item(schema & "smtpserverport") = 25
        HostCheck "settings applied", settings.Updates >= 1
        HostCheck "to the author", HostLastMail.Recipient = "teacher@example.com"
        HostCheck "recipient applied", HostLastMail.Fields.Updates >= 1
        HostCheck "from the author", HostLastMail.From = "teacher@example.com"
        HostCheck "subject names the student", InStr(HostLastMail.Subject, "Ann Lee") > 0
        HostCheck "body names the student", InStr(HostLastMail.TextBody, "Student: Ann Lee") > 0
        HostCheck "body has the score", InStr(HostLastMail.TextBody, "Score: 3 of 3") > 0
        HostCheck "body has the exam id", InStr(HostLastMail.TextBody, "Exam id: " & id) > 0
        HostCheck "body has the answers", InStr(HostLastMail.TextBody, "3: ABD") > 0
        HostCheck "UTF-8 text", HostLastMail.BodyPart.Charset = "utf-8"
    End If
End Sub
